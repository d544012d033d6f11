// The daily tour's record on this device, as its first finished try of each day left it under
// that day's category (keepRecord): whether a day was played, its result, and the streak of
// days played in a row, which the stored records themselves give, so it can never disagree
// with them.
#pragma once

#include <optional>

#include "rules/ScoredMode.h"
#include "rules/TurkeyDate.h"

namespace ilavi {

class Prefs;

struct DailyResult {
    int score = 0;
    long long timeCode = 0;
};

// The scene's daily row of the scored modes; null for a table without one.
const ScoredMode* dailyMode();

// The day's first finished try, if the day was played.
std::optional<DailyResult> dailyResult(const Prefs& prefs, const ScoredMode& daily, CivilDate day);
// The days played in a row up to today (see dailyStreak in rules/DailyDraw.h).
int dailyStreakOf(const Prefs& prefs, const ScoredMode& daily, CivilDate today);
// "Seri: 4 gün".
std::string dailyStreakText(int days);

}  // namespace ilavi
