// The end of an elimination game through the real scene: the 81st find, the summary, the best
// time in the stored preferences and on the menu, the upload of a new best to the embedded
// leaderboard, and the mode's leaderboard on the end screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/db/Database.h"
#include "platform/storage/Prefs.h"
#include "shell/UIManager.h"
#include "tests/EliminationTesting.h"

using namespace ilavi;
using namespace ilavi::elimtest;
using json = nlohmann::json;

namespace {

// Runs frames until the task completes. On a timeout the failure is recorded but the unfinished
// task is still returned, so the caller goes on with it.
std::shared_ptr<DbTask> await(GameHarness& game, std::shared_ptr<DbTask> task) {
    EXPECT_TRUE(game.waitFor([&] { return task->isCompleted(); })) << "the database never answered";
    return task;
}

// A node of the embedded leaderboard (null when missing).
json stored(GameHarness& game, const std::string& path) {
    // A read that fails gives the same null as a node that does not exist, so a comparison with an
    // expected record fails in both cases.
    auto task = await(game, game.scene().service<Database>()->getReference(path).getValueAsync());
    return task->isFaulted() ? json() : task->result().value();
}

std::vector<GameObject*> rows(GameHarness& game) { return game.scene().findGameObjectsWithTag("copyUserPanel"); }

// Column 0 holds the place and the name, column 1 the score and column 2 the time. Neither the
// child nor its Text is checked for null, so the row must have that column.
std::string cell(const GameObject* row, int column) { return row->child(column)->getComponent<Text>()->text; }

// The rows are complete only once the loading label is hidden, so the tests wait for this before
// counting. The label is looked up through its parent, which also finds inactive children; a
// search of shown objects would lose it at the very moment it matters. A missing label counts as
// not loaded.
bool listLoaded(GameHarness& game) {
    GameObject* label = game.findAny("EliminationScreen")->find("panelEndGame/leaderboardList/loadingText");
    return label && !label->activeSelf();
}

// Gives the game a stored best time to start from. The hook runs after this function has returned,
// so it captures the title and the time by value. An empty time writes nothing, which leaves the
// preference absent.
GameHarness::Options withBestTime(const std::string& title, const std::string& time) {
    GameHarness::Options o;
    o.beforeStart = [title, time](const std::filesystem::path& dir) {
        if (!time.empty()) Prefs::open(dir.string() + "/")->setString(title + "time", time);
    };
    return o;
}

}  // namespace

TEST(EliminationEnd, TheLastFindStopsTheClockAndLeavesOnlyTheEndButton) {
    GameHarness game;
    startElimination(game, 2);
    finish(game);
    EXPECT_EQ(shownText(game, "remainText"), "Kalan: 0");
    EXPECT_FALSE(chronometer(game).isPlaying());
    float stopped = chronometer(game).timerTime;
    // A clock that is merely slow to stop would move during this second; a stopped one keeps
    // exactly the same float, so plain equality is enough.
    game.run(1);
    EXPECT_EQ(chronometer(game).timerTime, stopped);
    EXPECT_TRUE(game.find("endGameButton"));
    EXPECT_FALSE(game.find("okButton"));
    EXPECT_FALSE(game.find("skipButton"));
    EXPECT_FALSE(game.find("cityText"));
}

TEST(EliminationEnd, TheSummaryGivesTheTimeAndTheWrongAnswersAndTheMenuTheNewBest) {
    GameHarness game;
    startElimination(game, 1);
    for (int i = 0; i < 3; ++i) answer(game, wrongCityNo(game));
    // The three wrong answers added fifteen seconds, but finishAt overwrites the clock before the
    // last find. The summary therefore shows 65.07 s exactly: 1 minute, 5 seconds and 7
    // hundredths, or 01:05:07.
    finishAt(game, 65.07f);
    ASSERT_TRUE(game.press("endGameButton"));
    EXPECT_EQ(shownText(game, "endText"), "Süre: 01:05:07\n\nYanlış Sayısı: 3");
    EXPECT_FALSE(game.find("panelInGame"));
    EXPECT_FALSE(game.gm().map->activeSelf());

    const std::string title = game.gm().gameModesElimination[0];
    // The stored form is the label without its colons, two digits each for minutes, seconds and
    // hundredths.
    EXPECT_EQ(game.prefs().getString(title + "time"), "010507");
    EXPECT_EQ(game.prefs().getInt(title + "score"), 0) << "an elimination record has no score";
    EXPECT_EQ(game.text("textElimination_CityName_time"), "<sprite=0> 01:05:07");
    // After a restart the label can come only from what was stored, not from the session that has
    // just ended.
    game.restart();
    EXPECT_EQ(game.text("textElimination_CityName_time"), "<sprite=0> 01:05:07");
}

TEST(EliminationEnd, ABestTimeIsStoredAndUploadedOnlyWhenStrictlyFaster) {
    struct Case {
        const char* what;
        int mode;
        std::string before;  // stored best time, "" for none
        float played;
        std::string after;
        int uploaded;  // time code sent, 0 for no upload
    };
    // The uploaded code is the stored string read as a number, so the leading zero goes: 65.07 s
    // is "010507" and 10507. Likewise 540.5 s is 9 minutes, 0 seconds and 50 hundredths, "090050"
    // and 90050. An equal time uploads nothing, while 64.99 s, "010499", replaces "010507".
    const Case cases[] = {
        {"first finish", 1, "", 65.07f, "010507", 10507},
        {"first finish by plate", 2, "", 540.5f, "090050", 90050},
        {"a lone marker counts as none", 1, "0", 65.07f, "010507", 10507},
        {"the same time", 1, "010507", 65.07f, "010507", 0},
        {"a hundredth faster", 1, "010507", 64.99f, "010499", 10499},
        {"slower", 2, "010507", 70.0f, "010507", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The titles are written out here because the preference must be stored before the game,
        // and with it the list of modes, exists.
        const std::string title = c.mode == 1 ? "Eliminasyon: Şehir Adı" : "Eliminasyon: Plaka";
        GameHarness game(withBestTime(title, c.before));
        startElimination(game, c.mode);
        finishAt(game, c.played);
        ASSERT_TRUE(game.press("endGameButton"));
        EXPECT_EQ(game.prefs().getString(title + "time"), c.after);

        // Each case has a harness of its own, so a user key found here was made by this game's
        // upload.
        const std::string key = game.prefs().getString("UserKey");
        if (c.uploaded == 0) {
            EXPECT_EQ(key, "") << "nothing was sent";
            continue;
        }
        ASSERT_FALSE(key.empty());
        // The record lies under the mode's title and the player's key. The whole object is
        // compared, so an extra or missing field fails as well.
        EXPECT_EQ(stored(game, title + "/" + key), (json{{"username", "Oyuncu"}, {"score", 81}, {"time", c.uploaded}}));
    }
}

TEST(EliminationEnd, TheEndScreenListsTheFastestTwentyFiveAndLeavingRemovesThem) {
    struct Case {
        int faster;  // records already there, all faster than the player
        std::size_t rows;
        bool ownRowShown;
    };
    // With no other records the player is alone in first place. With 30 records, coded 5000 to
    // 5029, the player's 10507 comes 31st and falls outside the 25 rows; the last row shown is
    // then the one with i = 24, code 5024, or 00:50:24.
    for (const Case& c : {Case{0, 1, true}, Case{30, 25, false}}) {
        SCOPED_TRACE(c.faster);
        GameHarness game;
        const std::string title = game.gm().gameModesElimination[1];
        json others = json::object();
        for (int i = 0; i < c.faster; ++i)
            others["-other" + std::to_string(100 + i)] = {{"username", "Rakip " + std::to_string(i)},
                                                          {"score", 81}, {"time", 5000 + i}};
        // The rivals must be in the database before the game ends, since the end screen reads the
        // list then.
        if (c.faster) await(game, game.scene().service<Database>()->getReference(title).setValueAsync(others));

        startElimination(game, 2);
        finishAt(game, 65.07f);
        ASSERT_TRUE(game.press("endGameButton"));
        ASSERT_TRUE(game.waitFor([&] { return listLoaded(game); }));
        auto shown = rows(game);
        ASSERT_EQ(shown.size(), c.rows);
        EXPECT_EQ(cell(shown.front(), 0), c.ownRowShown ? "1- Oyuncu" : "1- Rakip 0");
        EXPECT_EQ(cell(shown.front(), 1), "81/81");
        EXPECT_EQ(cell(shown.back(), 2), c.ownRowShown ? "01:05:07" : "00:50:24");

        ASSERT_TRUE(game.press("endBackButton"));
        // Destroyed objects stay in the scene until the frame ends, so one more frame passes
        // before the rows are counted.
        game.step();
        EXPECT_TRUE(rows(game).empty());
        EXPECT_TRUE(game.isShown("panelMenu"));
    }
}
