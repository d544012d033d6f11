// Practice in the find mode: its targets drawn from the player's history, and the end of a
// round, which shows its summary and keeps its answers.
#include "modes/Catalogue.h"
#include "modes/FindVariants.h"
#include "modes/ModeSupport.h"
#include "modes/PracticeSummary.h"
#include "modes/PracticeWeights.h"
#include "modes/SelectionScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/system/Random.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

using namespace modes;

// Practice has no row of its own among the variants: it takes the number one past their count, so
// with four variants it is 5. Adding a variant moves it.
int SelectionScript::practiceMode() { return static_cast<int>(findVariants().size()) + 1; }

bool SelectionScript::isPractice() const { return GameManager::instance->gameMode == practiceMode(); }

void SelectionScript::addPracticeTargets() {
    const Prefs* prefs = scene().service<Prefs>();
    const MissHistory history = prefs ? MissHistory::load(*prefs) : MissHistory();
    Random fallback(0);
    Random* random = scene().service<Random>();
    // Without a store the draw works from an empty history; without a Random service it uses the
    // generator seeded with 0, which starts from the same state each time.
    for (int cityNo : pickPracticeTargets(history, FindAsks::CityName, provinceAreas, kPracticeRounds,
                                          random ? *random : fallback))
        cityList.emplace_back(catalogue::provinces()[static_cast<std::size_t>(cityNo)].name);
}

void SelectionScript::endPractice() {
    setPanAndZoom(scene(), false);
    GameManager::instance->map->setActive(false);
    UIManager::instance->setText(practiceEndText, practiceSummary(answers_));
    // The summary above needs only answers_, so it is shown even without a store. The history's
    // changes are gathered in one batch and committed together, and an empty batch causes no
    // write.
    if (Prefs* prefs = scene().service<Prefs>()) {
        Prefs::Batch batch;
        addToHistory(*prefs, FindAsks::CityName, answers_, batch);
        if (!batch.empty()) prefs->commit(batch);
    }
    gameFinished(scene());
    panelInGame->setActive(false);
    show(panelPracticeEnd, true);
}

}  // namespace ilavi
