// A leaderboard in the order score first, then time: how the records of a read are put in
// that order, and the list the handler makes of a category read that way from each kind of
// leaderboard (the embedded one, the hosted database, our own board).
#include <gtest/gtest.h>


#include "platform/db/DataSnapshot.h"
#include "scoreboard/DatabaseHandler.h"
#include "scoreboard/LeaderboardOrder.h"
#include "scoreboard/ScoreboardScript.h"
#include "shell/GameManager.h"
#include "tests/BoardTesting.h"
#include "tests/ScoreboardTesting.h"
#include "tests/support/BoardServer.h"
#include "tests/support/StandInServer.h"

namespace ilavi::test {
namespace {

const std::string kDay = "Günün Turu 2026-12-30";

std::vector<std::string> keysOf(const std::vector<DataSnapshot>& rows) {
    std::vector<std::string> keys;
    for (const auto& row : rows) keys.push_back(row.key());
    return keys;
}

TEST(LeaderboardOrder, ScoreDescendingThenTimeThenKey) {
    const DataSnapshot records("day", json::parse(R"({
        "-Na": {"username": "Ayşe", "score": 10, "time": 4100},
        "-Nd": {"username": "Deniz", "score": 10, "time": 3900},
        "-Nb": {"username": "Bora", "score": 10, "time": 3900},
        "-Nf": {"username": "Fatma", "score": 9, "time": 2000},
        "-Nc": {"username": "Cem", "score": 9, "time": 2000},
        "-Ne": {"username": "Ece", "score": 7, "time": 1500},
        "-Ng": {"username": "Gül", "time": 100},
        "-Nh": {"username": "Hakan", "score": 0, "time": 90000},
        "-Nx": {"username": "Xavier", "score": 10, "time": "hızlı"},
        "-Ny": 12
    })"), {"-Ne", "-Na", "-Nb", "-Nc", "-Nd", "-Nf", "-Ng", "-Nh", "-Nx", "-Ny"});
    // A record without a score counts below every score; what is no record makes no row.
    const std::vector<std::string> byScore = {"-Nb", "-Nd", "-Na", "-Nc", "-Nf", "-Ne", "-Nh", "-Ng"};
    EXPECT_EQ(keysOf(leaderboardRows(records, LeaderboardOrder::ByScoreThenTime)), byScore);
    EXPECT_EQ(keysOf(leaderboardRows(records, LeaderboardOrder::ByScoreThenTime, 4)),
              std::vector<std::string>(byScore.begin(), byScore.begin() + 4));
    // Fastest first is the order the read delivered.
    EXPECT_EQ(keysOf(leaderboardRows(records, LeaderboardOrder::ByTime)),
              (std::vector<std::string>{"-Ne", "-Na", "-Nb", "-Nc", "-Nd", "-Nf", "-Ng", "-Nh"}));
    EXPECT_TRUE(leaderboardRows(DataSnapshot("day", nullptr), LeaderboardOrder::ByScoreThenTime).empty());
}

struct Scored {
    std::string key, name;
    int score, time;
};

// Thirty records of ten, the faster the earlier its key: a read cut at 25 by the database (the
// last by key among equal scores) would keep the slowest, so the list must read more than it
// shows.
// Below them a few of other scores, one of them faster than all.
std::vector<Scored> dayRecords() {
    std::vector<Scored> out;
    for (int i = 0; i < 30; ++i)
        out.push_back({"-Nk" + std::to_string(10 + i), "Oyuncu " + std::to_string(i), 10, 6100 + 100 * i});
    out.push_back({"-Nm", "Dokuz", 9, 1000});
    out.push_back({"-Nn", "Sekiz", 8, 500});
    return out;
}

// As the game writes a record: the three members in this order.
std::string recordText(const Scored& r) {
    return nlohmann::ordered_json{{"username", r.name}, {"score", r.score}, {"time", r.time}}.dump();
}

class LeaderboardInScoreOrder : public ::testing::TestWithParam<std::string> {
protected:
    std::unique_ptr<StandInServer> hosted_;
    std::unique_ptr<BoardServer> board_;
    TempDir boardDir_;
};

// The handler's list from each kind of leaderboard: the player's own row marked as ever, ranks
// following the order, the 25 shown cut by time among equal scores.
TEST_P(LeaderboardInScoreOrder, RanksFollowScoreThenTime) {
    auto all = dayRecords();
    std::unique_ptr<GameHarness> game;
    if (GetParam() == "embedded") {
        game = std::make_unique<GameHarness>();
        for (const auto& r : all) store(*game, kDay + "/" + r.key, json::parse(recordText(r)));
    } else if (GetParam() == "hosted") {
        hosted_ = std::make_unique<StandInServer>();
        json day = json::object();
        for (const auto& r : all) day[r.key] = json::parse(recordText(r));
        hosted_->setTree({{kDay, day}});
        GameHarness::Options o;
        o.databaseUrl = hosted_->url();
        game = std::make_unique<GameHarness>(o);
    } else {
        board_ = std::make_unique<BoardServer>(
            std::vector<std::string>{"--data-dir", boardDir_.path().string(), "--writes-per-minute", "0"});
        ASSERT_TRUE(board_->ready()) << board_->program().errorsSoFar();
        auto http = board_->client();
        for (const auto& r : all) {
            auto put = http->Put("/G%C3%BCn%C3%BCn%20Turu%202026-12-30/" + r.key + ".json",
                                 {{"X-Ilavi-Secret", newSecret()}}, recordText(r), "application/json");
            ASSERT_TRUE(put && put->status == 200) << (put ? put->body : "no answer");
        }
        GameHarness::Options o;
        o.databaseUrl = board_->url();
        o.board = true;
        game = std::make_unique<GameHarness>(o);
    }
    game->prefs().setString("UserKey", "-Nk14");  // the fifth fastest of the tens

    // On the leaderboard screen, which opens on a category of its own with nothing in it.
    auto* screen = game->findAny("panelLeaderboard")->getComponent<ScoreboardScript>();
    GameObject& label = *screen->loadingText;
    game->press("leaderboardButton");
    ASSERT_TRUE(game->waitFor([&] { return label.getComponent<Text>()->text == "Henüz kayıt yok"; }));
    game->gm().databaseHandler->printTopUsers(kDay, 25, screen->scrollPanel, &label, LeaderboardOrder::ByScoreThenTime);
    ASSERT_TRUE(game->waitFor([&] { return !label.activeSelf(); })) << label.getComponent<Text>()->text;
    const auto shown = rowsOf(*game, "panelLeaderboard");
    ASSERT_EQ(shown.size(), 25u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Scored& expected = all[i];  // the tens, fastest first
        EXPECT_EQ(cell(shown[i], 0), std::to_string(i + 1) + "- " + expected.name);
        EXPECT_EQ(cell(shown[i], 1), "10") << "a score-first board shows the score alone";
        EXPECT_EQ(isGreen(shown[i]), expected.key == "-Nk14") << i;
    }

    // All of them, fewer than a read's hundred: the lower scores after the tens, by score.
    for (GameObject* row : shown) game->scene().destroy(*row);
    game->gm().databaseHandler->printTopUsers(kDay, 100, screen->scrollPanel, &label, LeaderboardOrder::ByScoreThenTime);
    ASSERT_TRUE(game->waitFor([&] { return !label.activeSelf() && rowsOf(*game, "panelLeaderboard").size() == 32; }));
    const auto every = rowsOf(*game, "panelLeaderboard");
    EXPECT_EQ(cell(every[30], 0), "31- Dokuz");
    EXPECT_EQ(cell(every[31], 0), "32- Sekiz");
    EXPECT_EQ(cell(every[31], 2), "00:05:00");
}

INSTANTIATE_TEST_SUITE_P(Leaderboards, LeaderboardInScoreOrder, ::testing::Values("embedded", "hosted", "board"),
                         [](const auto& instance) { return instance.param; });

}  // namespace
}  // namespace ilavi::test
