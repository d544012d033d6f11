/*
 * Supplies the steps in which a practice differs from other find rounds: the choice of targets,
 * the clocks and the ending. The answers gathered in answers_ feed both the closing line and the
 * stored miss history, and that history is what the next practice draws its targets from.
 */
#include "modes/PracticeScript.h"

#include "modes/ChronometerScript.h"
#include "modes/ModeSupport.h"
#include "modes/PracticeSummary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/system/Random.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/AskTrait.h"
#include "rules/Catalogue.h"
#include "rules/GameLog.h"
#include "rules/PracticeWeights.h"

namespace ilavi {

using namespace modes;

const AskTrait& PracticeScript::asks() const { return askTrait(FindAsks::CityName); }

void PracticeScript::addTargets() {
    const Prefs* prefs = scene().service<Prefs>();
    const MissHistory history = prefs ? MissHistory::load(*prefs) : MissHistory();
    // Used only when the scene has no Random service; in the same way a default history stands in
    // when there is no Prefs, so targets are picked in either case.
    Random fallback(0);
    Random* random = scene().service<Random>();
    for (int cityNo : pickPracticeTargets(history, FindAsks::CityName, provinceAreas, kRounds, random ? *random : fallback))
        cityList.emplace_back(catalogue::provinces()[static_cast<std::size_t>(cityNo)].name);
}

void PracticeScript::startClocks() {
    show(timerTrack, false);
    show(&chronometer->gameObject(), false);
    chronometer->pauseChronometer();
}

// Without Prefs nothing is stored, yet the summary and the end panel still appear.
void PracticeScript::endGameButtonPressed() {
    putMapAway();
    widget::setText(practiceEndText, practiceSummary(answers_));
    if (Prefs* prefs = scene().service<Prefs>()) {
        // History and game log share one batch, so they are committed together. The null pointer
        // stands where a scored game passes its score and time.
        Prefs::Batch batch;
        addToHistory(*prefs, asks(), answers_, batch);
        addToGameLog(*prefs, kLogName, nullptr, batch);
        prefs->commit(batch);
    }
    // Comes after the commit, so the stores already hold this round when the device is asked to
    // keep them.
    gameFinished(scene());
    panelInGame->setActive(false);
    show(panelPracticeEnd, true);
}

}  // namespace ilavi
