// The daily tour's provinces: ten drawn from Turkey's date alone, so that every player, on any
// device, gets the same ten in the same order on the same day. The draw is our own small
// generator (SplitMix64) seeded by the date and a partial Fisher–Yates shuffle over the 81
// provinces: a library's distributions may give other numbers on another platform.
#pragma once

#include <array>
#include <functional>

#include "rules/TurkeyDate.h"

namespace ilavi {

inline constexpr int kDailyRounds = 10;

// The day's provinces as cityNo (plate code − 1), in the order they are asked; no two alike.
std::array<int, kDailyRounds> dailyDraw(CivilDate day);

// The days played in a row up to today: counted back from today when it is played, else from
// yesterday (the streak lives until today ends), up to the first day not played.
int dailyStreak(CivilDate today, const std::function<bool(CivilDate)>& played);

}  // namespace ilavi
