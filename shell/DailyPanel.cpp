#include "shell/DailyPanel.h"

#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/RecordTime.h"
#include "shell/DailyRecord.h"
#include "shell/GameManager.h"

namespace ilavi {

void DailyPanel::update() {
    // Midnight in Turkey may pass while the menu is open: yesterday's result is not today's.
    if (GameManager::instance && dayNumber(GameManager::instance->today()) != shownDay_) refresh();
}

void DailyPanel::refresh() {
    GameManager* gm = GameManager::instance;
    const ScoredMode* daily = dailyMode();
    const Prefs* prefs = scene().service<Prefs>();
    if (!gm || !daily || !prefs) return;
    const CivilDate today = gm->today();
    shownDay_ = dayNumber(today);
    const std::optional<DailyResult> result = dailyResult(*prefs, *daily, today);
    widget::setText(statusText, result ? "Bugün: " + std::to_string(result->score) + "/" +
                                             std::to_string(daily->rounds) + " · " + clockText(result->timeCode)
                                       : std::string("Bugün oynanmadı"));
    widget::setText(streakText, dailyStreakText(dailyStreakOf(*prefs, *daily, today)));
}

}  // namespace ilavi
