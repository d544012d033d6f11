// Turkey's date from the wall clock, and the daily tour's draw and streak as pure functions of
// the date: the same on every platform (the web case of the draw compares the page's with the
// table here).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/Catalogue.h"
#include "rules/DailyDraw.h"
#include "rules/TurkeyDate.h"

using namespace ilavi;

namespace {

std::string plates(const std::array<int, kDailyRounds>& drawn) {
    std::string out;
    for (int cityNo : drawn) out += (out.empty() ? "" : " ") + catalogue::plateCode(cityNo + 1);
    return out;
}

constexpr CivilDate kToday{2026, 12, 30};

}  // namespace

TEST(DailyDraw, TurkeysDayBeginsAtNineInTheEveningUtc) {
    struct Case {
        std::int64_t unixMillis;
        CivilDate date;
    };
    const Case cases[] = {
        {1798664399000, {2026, 12, 30}},  // 2026-12-30T20:59:59Z
        {1798664400000, {2026, 12, 31}},  // 2026-12-30T21:00:00Z
        {1798750800000, {2027, 1, 1}},    // 2026-12-31T21:00:00Z: a new year
        {1835384400000, {2028, 2, 29}},   // 2028-02-28T21:00:00Z: a leap day
        {-10801000, {1969, 12, 31}},      // 1969-12-31T20:59:59Z
        {-10800000, {1970, 1, 1}},        // 1969-12-31T21:00:00Z
    };
    for (const Case& c : cases) EXPECT_EQ(isoDate(turkeyDate(c.unixMillis)), isoDate(c.date)) << c.unixMillis;

    // Consecutive days are consecutive dates, across months, leap years and centuries (1559 to 2380).
    CivilDate previous = dateOfDay(-150'000);
    for (std::int64_t day = -149'999; day < 150'000; ++day) {
        const CivilDate date = dateOfDay(day);
        ASSERT_EQ(dayNumber(date), day) << isoDate(date);
        ASSERT_LT(previous, date);
        ASSERT_EQ(parseIsoDate(isoDate(date)), std::optional<CivilDate>(date)) << isoDate(date);
        previous = date;
    }
    EXPECT_EQ(isoDate(kToday), "2026-12-30");
    EXPECT_EQ(dottedDate(kToday), "30.12.2026");
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-1-01", "2026-01-01T", "2026/01/01"})
        EXPECT_FALSE(parseIsoDate(bad)) << bad;
}

// The same three days on every platform; the web case of the same name draws them in the page.
TEST(DailyDraw, TheDrawIsAPureFunctionOfTheDate) {
    struct Case {
        CivilDate day;
        const char* plates;
    };
    const Case cases[] = {
        {{2026, 12, 30}, "65 73 05 34 52 25 38 40 67 03"},
        {{2027, 1, 1}, "63 23 45 19 38 52 54 08 42 25"},
        {{2028, 2, 29}, "07 50 56 20 48 32 38 27 34 22"},
    };
    for (const Case& c : cases) EXPECT_EQ(plates(dailyDraw(c.day)), c.plates) << isoDate(c.day);

    // Every day of some years: ten different provinces, and no two days alike in a row.
    std::array<int, kDailyRounds> yesterday{};
    for (std::int64_t day = dayNumber({2026, 1, 1}); day < dayNumber({2031, 1, 1}); ++day) {
        const auto drawn = dailyDraw(dateOfDay(day));
        const std::set<int> distinct(drawn.begin(), drawn.end());
        ASSERT_EQ(distinct.size(), drawn.size()) << isoDate(dateOfDay(day));
        ASSERT_GE(*distinct.begin(), 0);
        ASSERT_LT(*distinct.rbegin(), catalogue::kProvinceCount);
        ASSERT_NE(drawn, yesterday) << isoDate(dateOfDay(day));
        yesterday = drawn;
    }
}

TEST(DailyDraw, TheStreakCountsTheDaysInARowUpToTodayOrYesterday) {
    struct Case {
        std::vector<int> played;  // days before today: 0 today, 1 yesterday, ...
        int streak;
    };
    const Case cases[] = {
        {{}, 0},
        {{0}, 1},
        {{1}, 1},             // today not played yet: yesterday's streak lives on
        {{0, 1, 2}, 3},
        {{1, 2, 3}, 3},
        {{2, 3}, 0},          // yesterday missed
        {{0, 2, 3}, 1},       // a gap resets
        {{0, 1, 3, 4, 5}, 2},
    };
    const std::int64_t today = dayNumber(kToday);
    for (const Case& c : cases) {
        const int streak = dailyStreak(kToday, [&](CivilDate d) {
            return std::find(c.played.begin(), c.played.end(), today - dayNumber(d)) != c.played.end();
        });
        EXPECT_EQ(streak, c.streak) << ::testing::PrintToString(c.played);
    }
}
