/*
 * Converts moments to calendar dates by way of a day number, and writes and reads dates as text.
 * turkeyDate shifts the moment and hands its day to dateOfDay, which dayNumber reverses. Those two
 * share the March-based year and the offset 719468, so a change to one must be matched in the
 * other.
 */
#include "rules/TurkeyDate.h"

#include <cstdio>

namespace ilavi {

namespace {

constexpr std::int64_t kMillisPerDay = 86'400'000;
constexpr std::int64_t kTurkeyOffsetMillis = 3 * 3'600'000;

// Rounds towards minus infinity, so that the moments before 1970 fall on the right day too.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

}  // namespace

CivilDate turkeyDate(std::int64_t unixMillis) {
    // The shift comes before the division: 75,600,000 ms (21:00 UTC) plus 10,800,000 is exactly
    // one day, so the date is already 2 January 1970.
    return dateOfDay(floorDiv(unixMillis + kTurkeyOffsetMillis, kMillisPerDay));
}

// The year is counted from March, so that the leap day ends it, in eras of 400 years (146097
// days), which repeat exactly.
std::int64_t dayNumber(CivilDate date) {
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t m = date.month > 2 ? date.month - 3 : date.month + 9;
    // With March as 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April, 61
    // for May.
    const std::int64_t dayOfYear = (153 * m + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;  // 719468: days from 0000-03-01 to 1970-01-01
}

CivilDate dateOfDay(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    // The corrections take out the leap days before dividing by 365. Day 1460 is a leap day: less
    // 1 it gives year 3, where a plain division would give 4.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Reverses the month formula in dayNumber: day 30 gives 0, so 31 March, and day 31 gives 1, so
    // 1 April.
    const std::int64_t m = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * m + 2) / 5 + 1);
    const int month = static_cast<int>(m < 10 ? m + 3 : m - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

std::string isoDate(CivilDate date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string dottedDate(CivilDate date) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, date.year);
    return text;
}

std::optional<CivilDate> parseIsoDate(std::string_view text) {
    // The length is tested first, so the fixed positions read below lie inside the text.
    // "2026-1-5" fails here for its missing zeros.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    CivilDate d;
    if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) return std::nullopt;
    // The month's range must be tested before daysInMonth, which uses it as an array index.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

}  // namespace ilavi
