// Turkey's calendar date from the wall clock. Turkey has kept UTC+3 all year since September
// 2016, so its day begins at 21:00 UTC; the daily tour and its streak count days by it. Plain
// Gregorian arithmetic on a day number, the same on every platform.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ilavi {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    friend auto operator<=>(const CivilDate&, const CivilDate&) = default;
};

// The date in Turkey at `unixMillis` (milliseconds since 1970-01-01 00:00 UTC).
CivilDate turkeyDate(std::int64_t unixMillis);

// Days since 1970-01-01, and the date of such a day: consecutive dates are consecutive numbers.
std::int64_t dayNumber(CivilDate date);
CivilDate dateOfDay(std::int64_t dayNumber);

// "2026-12-30": the form a leaderboard key can hold (a key cannot hold '.').
std::string isoDate(CivilDate date);
// "30.12.2026": the form players read.
std::string dottedDate(CivilDate date);
// "2026-12-30" back, only for a date the calendar has.
std::optional<CivilDate> parseIsoDate(std::string_view text);

}  // namespace ilavi
