// The end screen of a finished find or elimination game as the player leaves it: the back arrow
// and the back key go straight to the menu, since nothing is left to pause or continue, and
// "Tekrar Oyna" starts a fresh game of the same mode.
#include <gtest/gtest.h>

#include "shell/BackgroundScript.h"
#include "tests/EliminationTesting.h"
#include "tests/FindTesting.h"
#include "tests/ScoreboardTesting.h"
#include "tests/support/StandInServer.h"

using namespace ilavi;

namespace {

struct Mode {
    const char* what;
    int category, mode;
    const char* screen;    // the object holding the mode's panels
    const char* slipped;   // in the summary of a game with one slip
    const char* flawless;  // in the summary of a game without one
};
const Mode kModes[] = {
    {"find by plate", 1, 4, "FindScreen", "Puan: 9/10", "Puan: 10/10"},
    {"elimination by plate", 2, 2, "EliminationScreen", "Yanlış Sayısı: 1", "Yanlış Sayısı: 0"},
};

// Plays the running game to its end panel; a slip is a target given up in the find mode and a
// wrong answer in the elimination mode.
void finishGame(GameHarness& game, const Mode& m, bool slip) {
    if (m.category == 1) {
        findtest::playRounds(game, slip);
    } else {
        if (slip) elimtest::answer(game, elimtest::wrongCityNo(game));
        elimtest::finish(game);
    }
    ASSERT_TRUE(game.press("endGameButton"));
    ASSERT_TRUE(game.find("panelEndGame"));
}

void playToTheEnd(GameHarness& game, const Mode& m, bool slip) {
    ASSERT_TRUE(game.press((m.category == 1 ? "startFind" : "startElimination") + std::to_string(m.mode)));
    game.step();
    finishGame(game, m, slip);
}

// The list has come: the label is gone, or says there is no record yet.
bool listLoaded(GameHarness& game, const Mode& m) {
    GameObject* label = game.findAny(m.screen)->find("panelEndGame/leaderboardList/loadingText");
    return label && (!label->activeSelf() || label->getComponent<Text>()->text == "Henüz kayıt yok");
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(FinishedGame, TheBackArrowAndTheBackKeyGoStraightToTheMenu) {
    for (const Mode& m : kModes)
        for (bool key : {false, true}) {
            SCOPED_TRACE(std::string(m.what) + (key ? ", back key" : ", back arrow"));
            GameHarness game;
            playToTheEnd(game, m, true);
            if (key) {
                game.back();
            } else {
                ASSERT_TRUE(game.press("endBackButton"));
            }
            EXPECT_FALSE(game.isShown("panelPause")) << "a game that is over is not paused";
            EXPECT_TRUE(game.isShown("mainMenuPanel"));
            EXPECT_FALSE(game.isShown(m.screen));
            EXPECT_FALSE(game.gm().map->activeSelf());
            EXPECT_TRUE(game.gm().backgroundScript->outline->activeSelf());
        }
}

TEST(FinishedGame, TekrarOynaStartsAFreshGameOfTheSameMode) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.what);
        GameHarness game;
        game.setTapFrames(GameHarness::TapFrames::One);  // quick taps, as a window delivers them
        playToTheEnd(game, m, true);
        EXPECT_TRUE(contains(elimtest::shownText(game, "endText"), m.slipped)) << elimtest::shownText(game, "endText");
        ASSERT_TRUE(game.waitFor([&] { return listLoaded(game, m); }));

        ASSERT_TRUE(game.press("playAgainButton"));
        game.step();
        EXPECT_EQ(game.gm().gameMode, m.mode);
        EXPECT_TRUE(game.find("panelInGame"));
        EXPECT_FALSE(game.find("panelEndGame"));
        EXPECT_FALSE(game.isShown("panelMenu"));
        EXPECT_TRUE(game.gm().map->activeSelf());
        EXPECT_FALSE(game.gm().backgroundScript->outline->activeSelf());
        EXPECT_TRUE(game.scene().findGameObjectsWithTag("copyUserPanel").empty()) << "the last list is gone";
        const std::string prompt = elimtest::shownText(game, "cityText");
        EXPECT_EQ(prompt.size(), 7u) << "a plate code is asked for: " << prompt;
        if (m.category == 1) {
            EXPECT_EQ(elimtest::shownText(game, "pointText"), "Puan: 0\n1/10");
            EXPECT_LT(findtest::findMode(game).chronometer->timerTime, 0.1f);
        } else {
            EXPECT_EQ(elimtest::shownText(game, "remainText"), "Kalan: 81");
            EXPECT_LT(elimtest::chronometer(game).timerTime, 0.1f);
            for (int i = 0; i < 81; ++i) EXPECT_TRUE(elimtest::city(game, i).isCityClickable) << i;
        }

        finishGame(game, m, false);
        EXPECT_TRUE(contains(elimtest::shownText(game, "endText"), m.flawless)) << elimtest::shownText(game, "endText");
    }
}

TEST(FinishedGame, AListLeftBeforeItsRowsCameTakesNoneOfThemIntoTheNextGame) {
    using namespace std::chrono_literals;
    test::StandInServer server;
    const test::json rival = {{"username", "Rakip"}, {"score", 10}, {"time", 900}};
    server.setTree({{"Bul: Plaka (Kolay)", {{"-a", rival}, {"-b", rival}}}});
    server.inject(test::StandInServer::Fault::slow(400ms), 1);
    GameHarness::Options o;
    o.databaseUrl = server.url();
    GameHarness game(o);
    game.setTapFrames(GameHarness::TapFrames::One);
    const Mode& find = kModes[0];

    // 9 of 10 uploads nothing, so the slow request is the first game's list.
    playToTheEnd(game, find, true);
    ASSERT_TRUE(game.press("playAgainButton"));
    test::letTimePass(game, 600ms);
    finishGame(game, find, true);
    ASSERT_TRUE(game.waitFor([&] { return listLoaded(game, find); }));
    // The first list's read was dropped when its screen was left: before it went out, or on its
    // way. Either way only this game's answer fills the list.
    const int reads = server.count("GET", "/Bul: Plaka (Kolay)");
    EXPECT_TRUE(reads == 1 || reads == 2) << reads;
    EXPECT_EQ(test::rowsOf(game, find.screen).size(), 2u) << "the rows of this game's request only";
}

TEST(FinishedGame, TheEndListShowsTheNewRecordWhileTheServiceIsSlowToTakeIt) {
    using namespace std::chrono_literals;
    using Fault = test::StandInServer::Fault;
    // Five perfect games, each a first record, against a service that holds every write for a
    // while: the list's read overtakes the record's write by a little or by far.
    for (const Mode& m : kModes)
        for (const auto delay : {50ms, 200ms, 600ms, 1500ms, 3000ms}) {
            SCOPED_TRACE(std::string(m.what) + ", writes held " + std::to_string(delay.count()) + " ms");
            test::StandInServer server;
            server.inject(Fault::slow(delay).on("PUT"));
            GameHarness::Options o;
            o.databaseUrl = server.url();
            GameHarness game(o);
            const auto index = static_cast<std::size_t>(m.mode - 1);
            const std::string category =
                m.category == 1 ? game.gm().gameModesFind[index] : game.gm().gameModesElimination[index];
            server.setTree({{category, {{"-rakip", {{"username", "Rakip"}, {"score", 81}, {"time", 5000000}}}}}});

            playToTheEnd(game, m, false);
            ASSERT_TRUE(game.waitFor([&] { return listLoaded(game, m); }));
            const auto rows = test::rowsOf(game, m.screen);
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(test::cell(rows[0], 0), "1- Oyuncu");
            EXPECT_EQ(test::cell(rows[1], 0), "2- Rakip");
            const std::string mine = category + "/" + game.prefs().getString("UserKey");
            EXPECT_TRUE(server.valueAt(mine).is_null() || delay < 1500ms) << "the read came before the write";
            EXPECT_TRUE(game.waitFor([&] { return !server.valueAt(mine).is_null(); }));
            EXPECT_EQ(server.count("PUT", "/" + mine), 1);
        }
}
