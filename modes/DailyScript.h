// The daily tour: the find mode's rules (the countdown of a medium game, a wrong answer costing
// time, by name) over the ten provinces of Turkey's date, asked in the draw's order so that
// every player meets the same game. A try is finished when its tenth round ends: the first
// finished try of the day is its record and goes to that day's leaderboard category, scored
// score first, then time; a later try that day is practice, whose answers still go into the
// history. A try keeps the day it started on, also when it ends after midnight.
#pragma once

#include <string>

#include "modes/SelectionScript.h"
#include "rules/ScoredMode.h"
#include "rules/TurkeyDate.h"

namespace ilavi {

class DailyScript : public SelectionScript {
public:
    GameObject* endSubtitle = nullptr;  // the end panel's line under its title: the day's name
    GameObject* endNote = nullptr;      // its small print: whether the try counted, and the streak

    void startGame() override;
    void endGameButtonPressed() override;

    // The day this try plays.
    CivilDate day() const { return day_; }
    // The day's name as players read it, for the end panel and a shared result:
    // "Günün Turu 30.12.2026".
    std::string shownTitle() const;

protected:
    const ScoredMode* playing() const override { return row_ ? &today_ : nullptr; }
    std::string shareTitle() const override { return shownTitle(); }
    void addTargets() override;
    int nextTarget(int) override { return 0; }  // the draw's order
    void lastRoundEnded() override;

private:
    CivilDate day_;
    const ScoredMode* row_ = nullptr;  // the table's daily row
    std::string category_;
    ScoredMode today_;  // the daily row, its title the day's category (category_)
    bool scored_ = false;
};

}  // namespace ilavi
