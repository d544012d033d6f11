// The leaderboard: what a row shows of a record, and the leaderboard screen as the player uses
// it: fastest first with ranks from 1, the player's own row marked and scrolled to, the loading
// label through a load, the failure text, the eight categories, and answers that come too late.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "platform/db/DataSnapshot.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "rules/RecordTime.h"
#include "scoreboard/LeaderboardText.h"
#include "shell/GameManager.h"
#include "tests/ScoreboardTesting.h"
#include "tests/support/StandInServer.h"

namespace ilavi::test {
namespace {

using Fault = StandInServer::Fault;
using namespace std::chrono_literals;

const char* const kNoNetwork = "İnternet Bağlantısı Yok";
const char* const kReadFailed = "İnternet bağlantısında bir sorunla karşılaşıldı.";
const char* const kReadRefused = "Liderlik tablosu sunucusu isteği geri çevirdi.";
const char* const kNoRecords = "Henüz kayıt yok";

// The same label carries the loading, no-network, failure and empty-list texts, so the tests tell
// these states apart by its text. The lookups are dereferenced unchecked: the panel and its child
// path must exist in the scene.
GameObject& loadingLabel(GameHarness& game) {
    return *game.findAny("panelLeaderboard")->find("leaderboardList/loadingText");
}
std::vector<GameObject*> rows(GameHarness& game) { return rowsOf(game, "panelLeaderboard"); }
// A finished load is read from the label's own active flag, not from whether it is visible, so
// hiding the panel around it does not count as loaded. A failed read or an empty category keeps
// the label on, so tests of those wait for its text instead.
bool loaded(GameHarness& game) { return !loadingLabel(game).activeSelf(); }

struct Record {
    std::string key, name;
    int time;
};

// `count` records under keys that do not sort by time, each with a different time.
std::vector<Record> records(int count) {
    // Steps of 173 keep the times distinct, so sorting by time has exactly one right order: 120
    // records run from 4000 to 4000 + 173 * 119 = 24587.
    std::vector<int> times(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) times[static_cast<std::size_t>(i)] = 4000 + 173 * i;
    // The fixed seed gives the same shuffle on every run with the same standard library. Shuffling
    // separates the time order from the key order, so rows listed by key would show up as wrongly
    // ranked.
    std::shuffle(times.begin(), times.end(), std::mt19937(7));
    std::vector<Record> out;
    // Numbering from 1000 keeps the keys equally long ("-k1000", "-k1001"), so their text order is
    // the order of i, while the times are shuffled against it.
    for (int i = 0; i < count; ++i)
        out.push_back({"-k" + std::to_string(1000 + i), "Oyuncu " + std::to_string(i), times[static_cast<std::size_t>(i)]});
    return out;
}

// Builds a category as the database holds it, an object from record key to record. The score is 25
// throughout, which is why the row tests expect "25/25".
json tree(const std::vector<Record>& rs) {
    json category = json::object();
    for (const auto& r : rs) category[r.key] = {{"username", r.name}, {"score", 25}, {"time", r.time}};
    return category;
}

TEST(LeaderboardText, CellsOfARecord) {
    struct Case {
        const char* record;
        std::string rankName, score, time;
    };
    // The time is a number whose decimal digits read as hhmmss: 12345 is padded to 012345 and
    // becomes 01:23:45, and 5 becomes 00:00:05. A score n is written "n/n", zero included. A
    // missing field leaves its part of the text empty, and so does a time that is negative or held
    // as a string.
    const std::vector<Case> cases = {
        {R"({"username":"Ayşe","score":81,"time":12345})", "7- Ayşe", "81/81", "01:23:45"},
        {R"({"username":"Ali","score":0,"time":5})", "7- Ali", "0/0", "00:00:05"},
        {R"({"username":"Ali","time":5})", "7- Ali", "", "00:00:05"},
        // Cells of values the game never writes (no row shows such a record).
        {R"({"score":3})", "7- ", "3/3", ""},
        {R"({"username":"Ali","score":3,"time":-5})", "7- Ali", "3/3", ""},
        {R"({"username":"Ali","score":3,"time":"12345"})", "7- Ali", "3/3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        DataSnapshot record("-k", json::parse(c.record));
        EXPECT_EQ(rankAndNameText(7, record), c.rankName);
        EXPECT_EQ(scoreText(record), c.score);
        EXPECT_EQ(timeText(record), c.time);
    }
}

TEST(Leaderboard, AnEmptyCategoryShowsNoRowsAndSaysSo) {
    GameHarness game;
    game.press("leaderboardButton");
    // Waiting for loaded() would time out here, since an empty category leaves the label active
    // with its text changed.
    ASSERT_TRUE(game.waitFor([&] { return loadingLabel(game).getComponent<Text>()->text == kNoRecords; }));
    // Further frames run so that a label switched off, or rows added, just after the text appeared
    // would still be caught.
    game.run(0.2f);
    EXPECT_TRUE(loadingLabel(game).activeInHierarchy());
    EXPECT_TRUE(rows(game).empty());

    // A record made meanwhile takes the text's place at the next refresh.
    store(game, game.gm().gameModesFind[0], tree(records(1)));
    game.press("refreshButton");
    ASSERT_TRUE(game.waitFor([&] { return loaded(game); }));
    EXPECT_EQ(rows(game).size(), 1u);
}

TEST(Leaderboard, FastestHundredRankedFromOneWithThePlayersOwnRowGreenAndScrolledTo) {
    struct Case {
        int playerRank;  // among all 120 records
        bool marked;
    };
    // Of 120 records the list shows 100. Rank 40 is among them, so its row is marked and scrolled
    // to; rank 110 is not, so no row turns green and the list stays at its top.
    for (const Case c : {Case{40, true}, Case{110, false}}) {
        SCOPED_TRACE(c.playerRank);
        GameHarness game;
        auto all = records(120);
        store(game, game.gm().gameModesFind[0], tree(all));
        // The test sorts its own copy after storing the unsorted one, so all[i] is the record
        // expected in row i, with rank i + 1.
        std::sort(all.begin(), all.end(), [](const Record& a, const Record& b) { return a.time < b.time; });
        // The player is recognised by the record key saved in the preferences. It is set before
        // the screen opens, so the rows are built with it in place.
        game.prefs().setString("UserKey", all[static_cast<std::size_t>(c.playerRank - 1)].key);

        game.press("leaderboardButton");
        ASSERT_TRUE(game.waitFor([&] { return loaded(game); }));
        game.step();
        auto shown = rows(game);
        ASSERT_EQ(shown.size(), 100u);
        // -1 stands for no green row. The check inside the loop fails if a second one turns up, so
        // afterwards green is the index of the marked row, or still -1.
        int green = -1;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(cell(shown[i], 0), std::to_string(i + 1) + "- " + all[i].name);
            EXPECT_EQ(cell(shown[i], 1), "25/25");
            EXPECT_EQ(cell(shown[i], 2), clockText(static_cast<std::uint64_t>(all[i].time)));
            if (isGreen(shown[i])) {
                EXPECT_EQ(green, -1) << "a second green row";
                green = static_cast<int>(i);
            }
        }
        auto* view = game.findAny("panelLeaderboard")->find("leaderboardList/leaderboardScroll")->getComponent<ScrollView>();
        if (c.marked) {
            EXPECT_EQ(green, c.playerRank - 1);
            EXPECT_NEAR(uiScreenRect(*shown[static_cast<std::size_t>(green)]).y, view->viewportScreenRect().y, 1)
                << "the player's row comes to the top of the list";
        } else {
            EXPECT_EQ(green, -1);
            EXPECT_EQ(view->scrollOffset(), 0);
        }
    }
}

TEST(Leaderboard, APlayerNearTheEndScrollsTheListOnlyAsFarAsItGoes) {
    GameHarness game;
    auto five = records(5);
    store(game, game.gm().gameModesFind[0], tree(five));
    // records() shuffles the times, so the slowest record can stand anywhere in the vector and is
    // searched for; its key makes the player last of five.
    const auto slowest = std::max_element(five.begin(), five.end(), [](auto& a, auto& b) { return a.time < b.time; });
    game.prefs().setString("UserKey", slowest->key);

    game.press("leaderboardButton");
    ASSERT_TRUE(game.waitFor([&] { return loaded(game); }));
    game.step();
    auto shown = rows(game);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_TRUE(isGreen(shown[4]));
    auto* view = game.findAny("panelLeaderboard")->find("leaderboardList/leaderboardScroll")->getComponent<ScrollView>();
    EXPECT_EQ(view->scrollOffset(), 0) << "five rows fit: all of them stay in sight";
    EXPECT_NEAR(uiScreenRect(*shown[0]).y, view->viewportScreenRect().y, 1);
}

TEST(Leaderboard, WithoutANetworkTheLabelSaysSoAndTheRowsStillComeIfTheReadSucceeds) {
    StandInServer server;
    server.setTree({{"Bul: Şehir Adı (Kolay)", tree(records(3))}});
    // The delayed answer leaves time to read the label right after the press, before the rows
    // replace it.
    server.inject(Fault::slow(1000ms), 1);
    GameHarness::Options o;
    o.databaseUrl = server.url();
    GameHarness game(o);
    // The tree above is keyed by a literal title. If the first category were called otherwise, the
    // read would find nothing and the test would fail for a misleading reason.
    ASSERT_EQ(game.gm().gameModesFind[0], "Bul: Şehir Adı (Kolay)");
    // This changes what the game is told about the network, not the server, which goes on
    // answering. The state therefore picks the label's text but must not stop the read.
    game.system().reachable = false;

    game.press("leaderboardButton");
    EXPECT_TRUE(loadingLabel(game).activeInHierarchy());
    EXPECT_EQ(loadingLabel(game).getComponent<Text>()->text, kNoNetwork);
    ASSERT_TRUE(game.waitFor([&] { return loaded(game); }));
    EXPECT_EQ(rows(game).size(), 3u);
}

// No connection (nothing listens, no answer in time) reads otherwise than a service that
// answered and said no, or answered with nothing usable.
TEST(Leaderboard, AFailedReadLeavesTheFailureTextAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<void(StandInServer&)> breakIt;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"500", [](StandInServer& s) { s.inject(Fault::error(500, "Internal server error")); }, kReadRefused},
        {"403", [](StandInServer& s) { s.inject(Fault::error(403, "Permission denied")); }, kReadRefused},
        {"refused", [](StandInServer& s) { s.stop(); }, kReadFailed},
        {"timeout", [](StandInServer& s) { s.inject(Fault::silent()); }, kReadFailed},
        {"malformed", [](StandInServer& s) { s.inject(Fault::malformed()); }, kReadRefused},
    };
    for (const auto& [name, breakIt, text] : cases) {
        SCOPED_TRACE(name);
        StandInServer server;
        server.setTree({{"Bul: Şehir Adı (Kolay)", tree(records(2))}});
        GameHarness::Options o;
        o.databaseUrl = server.url();
        GameHarness game(o);
        // The silent server has to run into the read's time limit, so the limits are shortened
        // before anything is requested.
        shortenDatabaseLimits(game, server.url());
        breakIt(server);

        game.press("leaderboardButton");
        // The init-capture copies text because C++17 lambdas cannot capture a structured binding
        // directly.
        ASSERT_TRUE(game.waitFor([&, text = text] { return loadingLabel(game).getComponent<Text>()->text == text; }));
        game.run(0.5f);
        EXPECT_TRUE(loadingLabel(game).activeInHierarchy());
        EXPECT_TRUE(rows(game).empty());

        // Both the server and its faults are restored whichever case ran, so one refresh must
        // recover from any of these failures without the screen being reopened.
        server.start();
        server.clearFaults();
        game.press("refreshButton");
        ASSERT_TRUE(game.waitFor([&] { return loaded(game); }));
        EXPECT_EQ(rows(game).size(), 2u);
    }
}

TEST(Leaderboard, EachCategoryButtonShowsItsCategoryAndNamesItOnTheChooser) {
    struct Case {
        const char* button;
        const char* label;
        bool elimination;
        int index;
    };
    // The index counts within the list that the elimination flag selects, so it starts again at 0
    // for the last two cases.
    const std::vector<Case> cases = {
        {"BtnBulSehirKolay", "Bul: Şehir Adı (Kolay)", false, 0}, {"BtnBulSehirOrta", "Bul: Şehir Adı (Orta)", false, 1},
        {"BtnBulSehirZor", "Bul: Şehir Adı (Zor)", false, 2},     {"BtnBulPlakaKolay", "Bul: Plaka (Kolay)", false, 3},
        {"BtnBulPlakaOrta", "Bul: Plaka (Orta)", false, 4},       {"BtnBulPlakaZor", "Bul: Plaka (Zor)", false, 5},
        {"BtnEliminasyonSehir", "Eliminasyon: Şehir Adı", true, 0}, {"BtnEliminasyonPlaka", "Eliminasyon: Plaka", true, 1},
    };
    GameHarness game;
    // One record per category, named after it; the elimination ones have all 81.
    for (const auto& c : cases) {
        const auto& title = c.elimination ? game.gm().gameModesElimination[static_cast<std::size_t>(c.index)]
                                          : game.gm().gameModesFind[static_cast<std::size_t>(c.index)];
        // The username is the button's name, so the first cell tells which category was really
        // read, independently of the label on the chooser.
        store(game, title, {{"-k", {{"username", c.button}, {"score", c.elimination ? 81 : 10}, {"time", 700}}}});
    }

    game.press("leaderboardButton");
    ASSERT_TRUE(game.waitFor([&] { return loaded(game); }));
    ASSERT_EQ(rows(game).size(), 1u);
    EXPECT_EQ(cell(rows(game)[0], 0), "1- BtnBulSehirKolay") << "the screen opens on the first category";

    // Going backwards makes the first press a real change, since the screen already shows the
    // first category. It also ends on that category, which the reopening below relies on.
    for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
        SCOPED_TRACE(it->button);
        game.press("categoryButton");
        ASSERT_TRUE(game.isShown("buttonPanel"));
        game.press(it->button);
        EXPECT_FALSE(game.isShown("buttonPanel"));
        EXPECT_EQ(game.text("categoryButton"), it->label);
        ASSERT_TRUE(game.waitFor([&] { return loaded(game) && rows(game).size() == 1; }));
        EXPECT_EQ(cell(rows(game)[0], 0), std::string("1- ") + it->button);
        EXPECT_EQ(cell(rows(game)[0], 1), it->elimination ? "81/81" : "10/10");
    }

    // Shown again, the screen reads its category anew: what was played meanwhile is there.
    game.press("leaderboardBackButton");
    EXPECT_FALSE(game.isShown("panelLeaderboard"));
    // The longer path adds one record beside "-k" instead of replacing the category. Its time of
    // 600 beats 700, so it must take rank 1.
    store(game, game.gm().gameModesFind[0] + "/-j", {{"username", "Yeni"}, {"score", 10}, {"time", 600}});
    game.press("leaderboardButton");
    ASSERT_TRUE(game.waitFor([&] { return loaded(game) && rows(game).size() == 2; }));
    EXPECT_EQ(cell(rows(game)[0], 0), "1- Yeni");
    EXPECT_EQ(cell(rows(game)[1], 0), "2- BtnBulSehirKolay");
    EXPECT_EQ(game.text("categoryButton"), "Bul: Şehir Adı (Kolay)");
}

TEST(Leaderboard, AnAnswerOvertakenByANewerRequestForTheListIsDropped) {
    StandInServer server;
    server.setTree({{"Bul: Şehir Adı (Kolay)", tree(records(4))}});
    server.inject(Fault::slow(400ms), 1);
    GameHarness::Options o;
    o.databaseUrl = server.url();
    GameHarness game(o);

    game.press("leaderboardButton");  // the slow read
    // Refreshing before the first request has arrived could hand the delay to the second one, and
    // then no answer would be overtaken.
    ASSERT_TRUE(game.waitFor([&] { return server.count("GET", "/Bul: Şehir Adı (Kolay)") == 1; }));
    game.press("refreshButton");
    ASSERT_TRUE(game.waitFor([&] { return loaded(game); }));
    ASSERT_EQ(rows(game).size(), 4u);
    // 600 ms outlasts the 400 ms delay, so the overtaken answer has had time to come in before the
    // rows are counted again. Had it been added to the list, there would be eight rows.
    letTimePass(game, 600ms);
    ASSERT_EQ(server.count("GET", "/Bul: Şehir Adı (Kolay)"), 2);
    auto shown = rows(game);
    ASSERT_EQ(shown.size(), 4u) << "the rows of one request only";
    EXPECT_EQ(cell(shown[3], 0).substr(0, 3), "4- ");
}

TEST(Leaderboard, AReadLeftBehindHoldsUpNoLaterOne) {
    StandInServer server;
    server.setTree({{"Bul: Şehir Adı (Kolay)", tree(records(3))}});
    server.inject(Fault::silent(), 1);  // the first read hangs, up to the whole time limit
    GameHarness::Options o;
    o.databaseUrl = server.url();
    GameHarness game(o);

    game.press("leaderboardButton");
    // The silence is set for one request. Waiting until the server has counted it makes sure that
    // the read left behind is the one that hangs, not the one after reopening.
    ASSERT_TRUE(game.waitFor([&] { return server.count("GET", "/Bul: Şehir Adı (Kolay)") == 1; }));
    game.press("leaderboardBackButton");
    game.press("leaderboardButton");
    // Well within the 15 s the hung read could last: it was dropped when the screen was left.
    ASSERT_TRUE(game.waitFor([&] { return loaded(game); }, 3));
    EXPECT_EQ(rows(game).size(), 3u);
}

}  // namespace
}  // namespace ilavi::test
