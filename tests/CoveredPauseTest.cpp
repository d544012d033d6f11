// The game out of the player's sight (a page hidden or covered by the "turn your phone" hint, a
// window minimised or left): the timed modes pause behind the pause panel as for the back key,
// the time away never reaches their clocks, and they stay paused until the player continues.
// Also what the game tells the platform around it: whether the back key would leave the game,
// and, after a finished game, that the stores are worth keeping.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/input/Input.h"
#include "tests/EliminationTesting.h"
#include "tests/FindTesting.h"

using namespace ilavi;

namespace {

// A timed mode, started from the menu, with the clocks a pause must hold still.
struct TimedMode {
    const char* name;
    std::function<void(GameHarness&)> start;
    std::function<std::pair<float, float>(GameHarness&)> clocks;  // countdown left (0 if none), chronometer
};

const TimedMode kTimedModes[] = {
    {"find by name",
     [](GameHarness& g) { findtest::startFind(g, 1); },
     [](GameHarness& g) {
         SelectionScript& f = findtest::findMode(g);
         return std::pair{f.timerBar->timeLeft, f.chronometer->timerTime};
     }},
    {"find by plate, hard",
     [](GameHarness& g) { findtest::startFind(g, 6); },
     [](GameHarness& g) {
         SelectionScript& f = findtest::findMode(g);
         return std::pair{f.timerBar->timeLeft, f.chronometer->timerTime};
     }},
    {"elimination",
     [](GameHarness& g) { elimtest::startElimination(g, 1); },
     [](GameHarness& g) { return std::pair{0.0f, elimtest::chronometer(g).timerTime}; }},
};

TEST(CoveredPause, ATimedGameOutOfSightPausesAndItsClocksStandStillUntilThePlayerContinues) {
    for (const TimedMode& mode : kTimedModes) {
        SCOPED_TRACE(mode.name);
        GameHarness game;
        mode.start(game);
        game.run(1);
        const auto before = mode.clocks(game);

        game.goAway(30);  // a page hidden for half a minute: its first frame again
        EXPECT_TRUE(game.isShown("panelPause"));
        EXPECT_FALSE(game.gm().map->activeSelf());
        EXPECT_EQ(mode.clocks(game), before) << "the time away counted";
        game.run(5);  // back in sight: the pause panel waits for the player
        EXPECT_TRUE(game.isShown("panelPause"));
        EXPECT_EQ(mode.clocks(game), before);

        ASSERT_TRUE(game.press("continueButton"));
        game.run(1);
        EXPECT_FALSE(game.isShown("panelPause"));
        EXPECT_TRUE(game.gm().map->activeSelf());
        const auto after = mode.clocks(game);
        EXPECT_GT(after.second, before.second + 0.5f) << "the chronometer runs again";
        if (before.first > 0) {
            EXPECT_LT(after.first, before.first - 0.5f) << "the countdown runs again";
        }
    }
}

TEST(CoveredPause, GoingAwayAgainOnThePausePanelStillLetsTheClocksRunOnContinue) {
    for (const TimedMode& mode : kTimedModes) {
        SCOPED_TRACE(mode.name);
        GameHarness game;
        mode.start(game);
        game.run(1);
        game.back();  // paused by the player first
        const auto paused = mode.clocks(game);
        game.goAway(10);
        game.goAway(10);
        EXPECT_EQ(mode.clocks(game), paused);
        ASSERT_TRUE(game.press("continueButton"));
        game.run(1);
        EXPECT_GT(mode.clocks(game).second, paused.second + 0.5f) << "the second pause took the clock for stopped";
    }
}

TEST(CoveredPause, OutOfSightOutsideARunningTimedGameChangesNothing) {
    {
        GameHarness game;
        game.goAway(5);
        EXPECT_TRUE(game.isShown("mainMenuPanel"));
        EXPECT_FALSE(game.isShown("panelPause"));
    }
    {  // a finished game keeps its end panel: no pause, and no way back to the menu by itself
        GameHarness game;
        findtest::startFind(game, 1);
        findtest::playRounds(game, false);
        ASSERT_TRUE(game.press("endGameButton"));
        game.goAway(5);
        EXPECT_TRUE(game.isShown("panelEndGame"));
        EXPECT_FALSE(game.isShown("panelPause"));
        EXPECT_FALSE(game.isShown("panelMenu"));
    }
    {  // nothing runs against the player in the explorer or in practice
        for (const char* start : {"startExplorer", "startPractice"}) {
            SCOPED_TRACE(start);
            GameHarness game;
            ASSERT_TRUE(game.press(start));
            game.step();
            game.goAway(5);
            EXPECT_FALSE(game.isShown("panelPause"));
            EXPECT_TRUE(game.gm().map->activeSelf());
        }
    }
}

TEST(CoveredPause, TheFrameThatSaysTheGameWasAwayAdvancesNoGameTime) {
    GameHarness game;
    game.run(1);
    const double before = game.scene().time().timeAsDouble();
    game.goAway(30);
    EXPECT_EQ(game.scene().time().timeAsDouble(), before);
    game.step(1, 0.25f);
    EXPECT_DOUBLE_EQ(game.scene().time().timeAsDouble(), before + 0.25) << "the next frame counts again";
}

TEST(BackLeavesGame, OnlyTheMainMenuWithNothingOverItLetsTheBackKeyLeave) {
    GameHarness game;
    game.step();
    auto leaves = [&] { return game.scene().input().backLeavesGame(); };
    EXPECT_TRUE(leaves()) << "the menu at the start";

    struct Screen {
        const char* opener;
        const char* name;
    };
    for (const Screen& s : {Screen{"settingsButton", "settingsPanel"}, Screen{"usernameButton", "changeUsernamePanel"},
                            Screen{"leaderboardButton", "panelLeaderboard"}}) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(game.press(s.opener));
        game.step();
        ASSERT_TRUE(game.isShown(s.name));
        EXPECT_FALSE(leaves()) << "the back key closes this first";
        game.back();
        game.step();
        EXPECT_FALSE(game.isShown(s.name));
        EXPECT_TRUE(leaves());
    }

    findtest::startFind(game, 1);
    game.step();
    EXPECT_FALSE(leaves()) << "a running game";
    game.back();
    game.step();
    ASSERT_TRUE(game.isShown("panelPause"));
    EXPECT_FALSE(leaves()) << "the pause panel";
    ASSERT_TRUE(game.press("returnMenuButton"));
    game.step();
    EXPECT_TRUE(leaves()) << "back on the menu";

    ASSERT_TRUE(game.press("startExplorer"));
    game.step();
    EXPECT_FALSE(leaves()) << "the explorer";
}

TEST(KeepStores, TheDeviceIsAskedToKeepTheStoresOnlyOnceAGameIsOver) {
    struct Case {
        const char* name;
        std::function<void(GameHarness&)> play;
    };
    const Case cases[] = {
        {"a find game", [](GameHarness& g) {
             findtest::startFind(g, 1);
             findtest::playRounds(g, true);
             ASSERT_TRUE(g.press("endGameButton"));
         }},
        {"an elimination game", [](GameHarness& g) {
             elimtest::startElimination(g, 1);
             elimtest::finish(g);
             ASSERT_TRUE(g.press("endGameButton"));
         }},
        {"a practice", [](GameHarness& g) {
             ASSERT_TRUE(g.press("startPractice"));
             g.step();
             findtest::playRounds(g, false);
             ASSERT_TRUE(g.press("endGameButton"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        game.step();
        findtest::startFind(game, 1);
        game.back();
        ASSERT_TRUE(game.press("returnMenuButton"));
        EXPECT_EQ(game.system().keepStoresAsked, 0) << "a game left unfinished";
        c.play(game);
        EXPECT_GE(game.system().keepStoresAsked, 1);
    }
}

}  // namespace
