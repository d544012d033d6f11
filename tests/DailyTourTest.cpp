// The daily tour played as a player plays it, on the clock the test gives: the day's ten in the
// draw's order, the first finished try of a day as its record and upload (later tries practice,
// an abandoned one nothing), the streak across Istanbul's midnight and a missed day, the day's
// leaderboard, score first, and the menu's panel and the end whole at phone and desktop sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "modes/DailyScript.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/Catalogue.h"
#include "rules/DailyDraw.h"
#include "rules/TurkeyDate.h"
#include "scene/ScreenWhole.h"
#include "scene/TouchSizes.h"
#include "scoreboard/ScoreboardScript.h"
#include "tests/FindTesting.h"
#include "tests/ScoreboardTesting.h"

using namespace ilavi;
using namespace ilavi::test;

namespace {

std::int64_t utc(CivilDate date, int hour, int minute, int second = 0) {
    return ((dayNumber(date) * 24 + hour) * 60 + minute) * 60'000 + second * 1000;
}

constexpr CivilDate kDay{2026, 12, 30};
const char* const kCategory = "Günün Turu 2026-12-30";

DailyScript& daily(GameHarness& game) { return *game.gm().GAMEMODE_Daily->getComponent<DailyScript>(); }

DailyScript& startDaily(GameHarness& game) {
    EXPECT_TRUE(game.press("startDaily"));
    game.step();
    return daily(game);
}

// A whole try, the first round given up when `slip`, closed with the end button.
void playDaily(GameHarness& game, bool slip) {
    startDaily(game);
    findtest::playRounds(game, slip);
    EXPECT_TRUE(game.press("endGameButton"));
}

std::string endNote(GameHarness& game) { return widget::textOf(daily(game).endNote); }

void backToMenu(GameHarness& game) {
    ASSERT_TRUE(game.press("endBackButton"));
    game.step();
}

}  // namespace

TEST(DailyTour, OnlyTheFirstFinishedTryOfTheDayIsScoredAndUploadedWhateverItsScore) {
    GameHarness game;
    game.system().setClock(utc(kDay, 10, 0));
    EXPECT_EQ(game.text("dailyStatus"), "Bugün oynanmadı");
    EXPECT_EQ(game.text("dailyStreak"), "Seri: 0 gün");

    // The day's ten, in the draw's order, at the medium countdown.
    DailyScript& tour = startDaily(game);
    EXPECT_EQ(tour.maxRound, kDailyRounds);
    EXPECT_FLOAT_EQ(tour.timerBar->maxTime, tour.mediumModeMaxTime);
    std::vector<std::string> asked;
    findtest::playRounds(game, true, [&](int) { asked.push_back(tour.currentCity); });
    std::vector<std::string> drawn;
    for (int cityNo : dailyDraw(kDay)) drawn.emplace_back(catalogue::provinces()[static_cast<std::size_t>(cityNo)].name);
    EXPECT_EQ(asked, drawn);

    // Kept as the tenth round ends, before the end button: 9 of 10 is the day's record.
    EXPECT_EQ(game.prefs().getInt(std::string(kCategory) + "score"), 9);
    ASSERT_TRUE(game.press("endGameButton"));
    EXPECT_EQ(widget::textOf(daily(game).endSubtitle), "Günün Turu 30.12.2026");
    EXPECT_EQ(endNote(game), "Günün ilk turu: sonucun liderlik tablosunda. Seri: 1 gün.");
    // Shared under the day's name as players read it, not its category's key.
    ASSERT_TRUE(game.press("shareButton"));
    ASSERT_EQ(game.share().shared.size(), 1u);
    EXPECT_EQ(game.share().shared[0].rfind("İl Avı · Günün Turu 30.12.2026 · 9/10 · 00:", 0), 0u)
        << game.share().shared[0];
    const std::string key = game.prefs().getString("UserKey");
    ASSERT_FALSE(key.empty());
    const std::string path = std::string(kCategory) + "/" + key;
    ASSERT_TRUE(game.waitFor([&] { return valueAt(game, path + "/score") == 9; }));
    const std::string time = game.prefs().getString(std::string(kCategory) + "time");
    backToMenu(game);
    EXPECT_EQ(game.text("dailyStatus"), "Bugün: 9/10 · " + time.substr(0, 2) + ":" + time.substr(2, 2) + ":" +
                                            time.substr(4, 2));
    EXPECT_EQ(game.text("dailyStreak"), "Seri: 1 gün");

    // A perfect try later that day is practice: told so, neither kept nor sent.
    playDaily(game, false);
    EXPECT_EQ(endNote(game), "Bugünkü turu daha önce bitirdin: bu tur alıştırma sayıldı. Seri: 1 gün.");
    EXPECT_EQ(game.prefs().getInt(std::string(kCategory) + "score"), 9);
    EXPECT_EQ(game.prefs().getString(std::string(kCategory) + "time"), time);
    letTimePass(game, std::chrono::milliseconds(200));
    EXPECT_EQ(valueAt(game, path + "/score"), 9);
    // Its answers still count in the history, as every find game's do.
    const MissHistory history = MissHistory::load(game.prefs());
    EXPECT_EQ(history.tally(FindAsks::CityName, dailyDraw(kDay)[5]).asked, 2);
}

TEST(DailyTour, AnAbandonedTryIsNoneAndATryKeepsTheDayItStartedOn) {
    GameHarness game;
    game.system().setClock(utc(kDay, 20, 50));

    // Left through the pause panel after three rounds: nothing kept, the day still open.
    DailyScript& tour = startDaily(game);
    for (int round = 1; round <= 3; ++round) {
        findtest::answerRight(game);
        ASSERT_TRUE(game.press("nextButton"));
    }
    game.back();
    game.step();
    ASSERT_TRUE(game.press("returnMenuButton"));
    game.step();
    EXPECT_FALSE(game.prefs().hasKey(std::string(kCategory) + "time"));
    EXPECT_EQ(game.text("dailyStatus"), "Bugün oynanmadı");

    // Started before midnight in Istanbul and finished after it: the day it started on.
    startDaily(game);
    findtest::playRounds(game, false, [&](int round) {
        if (round == kDailyRounds) game.system().setClock(utc(kDay, 21, 0, 1));
    });
    EXPECT_EQ(tour.day(), kDay);
    EXPECT_EQ(game.prefs().getInt(std::string(kCategory) + "score"), 10);
    EXPECT_FALSE(game.prefs().hasKey("Günün Turu 2026-12-31time"));
    ASSERT_TRUE(game.press("endGameButton"));
    backToMenu(game);
    // The new day waits, and yesterday's try carries the streak.
    EXPECT_EQ(game.text("dailyStatus"), "Bugün oynanmadı");
    EXPECT_EQ(game.text("dailyStreak"), "Seri: 1 gün");
}

TEST(DailyTour, TheStreakGrowsDayByDayAndAMissedDayEndsIt) {
    GameHarness game;
    const std::int64_t first = dayNumber(kDay);
    auto playOn = [&](std::int64_t day) {
        game.system().setClock(utc(dateOfDay(day), 12, 0));
        playDaily(game, true);
        backToMenu(game);
    };
    playOn(first);
    playOn(first + 1);
    EXPECT_EQ(game.text("dailyStreak"), "Seri: 2 gün");

    // The menu stays open across midnight in Istanbul: the new day shows, the streak lives on.
    game.system().setClock(utc(dateOfDay(first + 1), 20, 59, 59));
    game.step();
    EXPECT_EQ(game.text("dailyStatus").rfind("Bugün: 9/10", 0), 0u) << game.text("dailyStatus");
    game.system().setClock(utc(dateOfDay(first + 1), 21, 0));
    game.step();
    EXPECT_EQ(game.text("dailyStatus"), "Bugün oynanmadı");
    EXPECT_EQ(game.text("dailyStreak"), "Seri: 2 gün");

    // A whole day missed: the streak is over; the next day played starts it again.
    game.system().setClock(utc(dateOfDay(first + 3), 9, 0));
    game.step();
    EXPECT_EQ(game.text("dailyStreak"), "Seri: 0 gün");
    playOn(first + 3);
    EXPECT_EQ(game.text("dailyStreak"), "Seri: 1 gün");

    // The streak is the stored records': a restart counts it the same.
    game.restart();
    game.system().setClock(utc(dateOfDay(first + 3), 9, 0));
    game.step();
    EXPECT_EQ(game.text("dailyStreak"), "Seri: 1 gün");
}

TEST(DailyTour, TheDaysBoardIsFirstInTheChooserAndRanksScoreFirstThenTime) {
    GameHarness game;
    game.system().setClock(utc(kDay, 12, 0));
    store(game, kCategory,
          json{{"a", {{"username", "Hızlı"}, {"score", 8}, {"time", 3000}}},
               {"b", {{"username", "Tam"}, {"score", 10}, {"time", 9000}}},
               {"c", {{"username", "Tam ve hızlı"}, {"score", 10}, {"time", 4000}}},
               {"d", {{"username", "Yavaş"}, {"score", 8}, {"time", 7000}}}});
    ASSERT_TRUE(game.press("leaderboardButton"));
    ASSERT_TRUE(game.press("categoryButton"));
    // The first of the chooser's buttons: top left.
    const Vec2 first = game.screenOf("BtnGununTuru");
    for (const char* other : {"BtnBulSehirKolay", "BtnBulPlakaKolay", "BtnEliminasyonSehir"}) {
        const Vec2 at = game.screenOf(other);
        EXPECT_TRUE(at.y > first.y || (at.y == first.y && at.x > first.x)) << other;
    }
    ASSERT_TRUE(game.press("BtnGununTuru"));
    EXPECT_EQ(game.text("categoryButton"), "Günün Turu 30.12.2026");
    ASSERT_TRUE(game.waitFor([&] { return rowsOf(game, "panelLeaderboard").size() == 4; }));
    std::vector<std::string> names;
    for (const GameObject* row : rowsOf(game, "panelLeaderboard")) names.push_back(cell(row, 0) + " " + cell(row, 1));
    // The score alone: on this board a score need not be all ten.
    EXPECT_EQ(names, (std::vector<std::string>{"1- Tam ve hızlı 10", "2- Tam 10", "3- Hızlı 8", "4- Yavaş 8"}));
}

TEST(DailyTour, TheMenusPanelAndTheEndAreWholeAndFingerSizedOnAPhoneAndADesktop) {
    struct Size {
        int width, height;
        float ratio;
    };
    const auto overlap = [](Rect a, Rect b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); };
    const auto inside = [](Rect inner, Rect outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
    };
    for (const Size size : {Size{2532, 1170, 3}, Size{1280, 720, 1}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        GameHarness::Options o;
        o.width = size.width;
        o.height = size.height;
        o.pixelRatio = size.ratio;
        GameHarness game(o);
        game.system().setClock(utc(kDay, 12, 0));
        playDaily(game, true);
        game.run(0.5f);
        EXPECT_EQ(elementsCutOff(game.scene()), std::vector<std::string>{}) << "the daily's end";
        backToMenu(game);
        game.run(0.5f);
        EXPECT_EQ(elementsCutOff(game.scene()), std::vector<std::string>{}) << "the menu";
        const TouchSizeLimits phone{44, 8, 12};
        if (size.ratio > 1) {
            EXPECT_EQ(touchSizeFaults(game.scene(), phone), std::vector<std::string>{});
        }

        // The panel keeps to the band between the title and the name, clear of the cards.
        const Rect panel = uiScreenRect(*game.find("dailyPanel"));
        EXPECT_FALSE(overlap(panel, uiScreenRect(*game.find("usernamePanel"))));
        EXPECT_FALSE(overlap(panel, uiScreenRect(*game.find("menuCards"))));
        for (const char* part : {"dailyHeading", "dailyStatus", "dailyStreak", "startDaily"})
            EXPECT_TRUE(inside(uiScreenRect(*game.find(part)), panel)) << part;
        EXPECT_EQ(game.text("dailyStreak"), "Seri: 1 gün");
    }
}
