// Practice in the find mode: its targets drawn from the player's history, and the end of a
// round, which shows its summary and keeps its answers.
#include "modes/ModeSupport.h"
#include "modes/PracticeSummary.h"
#include "modes/SelectionScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/system/Random.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/Catalogue.h"
#include "rules/PracticeWeights.h"
#include "shell/FindVariants.h"
#include "shell/GameManager.h"

namespace ilavi {

using namespace modes;

int SelectionScript::practiceMode() { return GameManager::instance ? GameManager::instance->practiceMode() : 0; }

bool SelectionScript::isPractice() const { return GameManager::instance->gameMode == practiceMode(); }

void SelectionScript::addPracticeTargets() {
    const Prefs* prefs = scene().service<Prefs>();
    const MissHistory history = prefs ? MissHistory::load(*prefs) : MissHistory();
    Random fallback(0);
    Random* random = scene().service<Random>();
    for (int cityNo : pickPracticeTargets(history, FindAsks::CityName, provinceAreas, kPracticeRounds,
                                          random ? *random : fallback))
        cityList.emplace_back(catalogue::provinces()[static_cast<std::size_t>(cityNo)].name);
}

void SelectionScript::endPractice() {
    setPanAndZoom(scene(), false);
    GameManager::instance->map->setActive(false);
    widget::setText(practiceEndText, practiceSummary(answers_));
    if (Prefs* prefs = scene().service<Prefs>()) {
        Prefs::Batch round;
        addToHistory(*prefs, askTrait(FindAsks::CityName), answers_, round);
        if (!round.empty()) prefs->commit(round);
    }
    gameFinished(scene());
    panelInGame->setActive(false);
    show(panelPracticeEnd, true);
}

}  // namespace ilavi
