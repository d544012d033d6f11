#include "modes/DailyScript.h"

#include "modes/RecordBook.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/AskTrait.h"
#include "rules/DailyDraw.h"
#include "shell/DailyRecord.h"
#include "shell/GameManager.h"

namespace ilavi {

void DailyScript::startGame() {
    row_ = dailyMode();
    scored_ = false;
    day_ = GameManager::instance->today();
    if (row_) {
        today_ = *row_;
        category_ = categoryOn(*row_, day_);
        today_.title = category_;
    }
    SelectionScript::startGame();
}

std::string DailyScript::shownTitle() const { return row_ ? shownCategoryOn(*row_, day_) : std::string(); }

void DailyScript::addTargets() {
    for (int cityNo : dailyDraw(day_)) cityList.push_back(asks().targetOf(cityNo));
}

// Kept here, not at the end button: a try whose result is known must count even when the player
// leaves it through the pause panel instead.
void DailyScript::lastRoundEnded() {
    // The log counts every day's tour under the one name of the mode.
    if (row_) scored_ = keepRecord(scene(), today_, score, playedTime(), answers_, row_->title);
}

void DailyScript::endGameButtonPressed() {
    std::string note = scored_ ? "Günün ilk turu: sonucun liderlik tablosunda."
                               : "Bugünkü turu daha önce bitirdin: bu tur alıştırma sayıldı.";
    const Prefs* prefs = scene().service<Prefs>();
    if (prefs && row_) note += " " + dailyStreakText(dailyStreakOf(*prefs, *row_, GameManager::instance->today())) + ".";
    widget::setText(endSubtitle, shownTitle());
    widget::setText(endNote, note);
    const long long code = playedTime();
    keepSharedResult(score, maxRound, code);
    showEndPanel(summary(code), LeaderboardOrder::ByScoreThenTime);
}

}  // namespace ilavi
