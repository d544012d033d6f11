// The player's cloud records: their JSON form, the player key made at the first upload and
// shared by every category, whole-record uploads, renames that touch only the player's own
// records, deletes, and an upload made offline that reaches the service later.
#include <gtest/gtest.h>

#include "platform/storage/Prefs.h"
#include "scoreboard/DatabaseHandler.h"
#include "scoreboard/User.h"
#include "shell/GameManager.h"
#include "tests/ScoreboardTesting.h"
#include "tests/support/StandInServer.h"

namespace ilavi::test {
namespace {

namespace fs = std::filesystem;

GameHarness::Options hosted(const StandInServer& server) {
    GameHarness::Options o;
    o.databaseUrl = server.url();
    return o;
}

// Looked up afresh at each call, because a restart makes a new game manager; a reference kept
// across one would belong to the old game.
DatabaseHandler& handler(GameHarness& game) { return *game.gm().databaseHandler; }

// Find titles come first, then elimination titles. The rename test relies on this order when it
// compares the start of the list with its own literal titles.
std::vector<std::string> allTitles(GameHarness& game) {
    std::vector<std::string> titles(game.gm().gameModesFind.begin(), game.gm().gameModesFind.end());
    titles.insert(titles.end(), game.gm().gameModesElimination.begin(), game.gm().gameModesElimination.end());
    return titles;
}

TEST(ScoreboardRecord, JsonFormIsCompactWithTheThreeMembersInOrder) {
    struct Case {
        User user;
        std::string json;
    };
    // Compared as text, so spacing and member order count. Quotes and backslashes are escaped
    // while Turkish letters and the emoji stay as they are. With only two arguments the number is
    // the time: 120507 goes to time and the score is 0.
    const std::vector<Case> cases = {
        {User("Ali", 81, 12345), R"({"username":"Ali","score":81,"time":12345})"},
        {User("Ay\"şe\\ 😀", 10, 5), R"({"username":"Ay\"şe\\ 😀","score":10,"time":5})"},
        {User("Çağrı", 120507), R"({"username":"Çağrı","score":0,"time":120507})"},
        {User(), R"({"username":"","score":0,"time":0})"},
    };
    for (const auto& c : cases) EXPECT_EQ(toJson(c.user), c.json);
}

TEST(ScoreboardRecord, FirstUploadMakesThePlayerKeyThatEveryCategoryThenShares) {
    StandInServer server;
    GameHarness game(hosted(server));
    const auto& find = game.gm().gameModesFind;
    const auto& elimination = game.gm().gameModesElimination;
    ASSERT_EQ(game.prefs().getString("UserKey"), "");

    handler(game).writeUser(find[0], "Ay\"şe\\ 😀", 10, 12345);
    // Read straight after the call with no frames run, so the key has to be in the prefs by the
    // time writeUser returns.
    const std::string key = game.prefs().getString("UserKey");
    ASSERT_EQ(key.size(), 20u) << "a push key";
    // The upload arrives asynchronously; the request list is read only once the record is on the
    // server, or it could still be empty.
    ASSERT_TRUE(game.waitFor([&] { return !server.valueAt(find[0] + "/" + key).is_null(); }));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u) << "the push itself sends nothing";
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].path, "/" + find[0] + "/" + key);
    // Checked as raw text because comparing json objects ignores the order of their members.
    EXPECT_EQ(requests[0].body, R"({"username":"Ay\"şe\\ 😀","score":10,"time":12345})") << "the record as made, in its order";

    handler(game).writeUser(elimination[1], "Ay\"şe\\ 😀", 81, 54321);
    EXPECT_EQ(game.prefs().getString("UserKey"), key);
    EXPECT_TRUE(game.waitFor([&] {
        return server.valueAt(elimination[1] + "/" + key) == json{{"username", "Ay\"şe\\ 😀"}, {"score", 81}, {"time", 54321}};
    }));
}

TEST(ScoreboardRecord, AnUploadReplacesTheWholeRecordAndTheShortFormStoresScoreZero) {
    GameHarness game;
    const auto& find = game.gm().gameModesFind;
    game.prefs().setString("UserKey", "-OyuncuAnahtari0001");
    // The upload never writes "rozet", so its absence from the expected record shows that the old
    // one was replaced and not merged.
    store(game, find[2] + "/-OyuncuAnahtari0001", {{"username", "Eski"}, {"score", 3}, {"time", 900}, {"rozet", 1}});

    handler(game).writeUser(find[2], "Yeni", 25, 800);
    handler(game).writeUser(find[3], "Yeni", 700);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(valueAt(game, find[2] + "/-OyuncuAnahtari0001"), (json{{"username", "Yeni"}, {"score", 25}, {"time", 800}}));
    EXPECT_EQ(valueAt(game, find[3] + "/-OyuncuAnahtari0001"), (json{{"username", "Yeni"}, {"score", 0}, {"time", 700}}));
}

// The device knows the records it made (here from the perfect bests they came from): a rename
// sends each of them again whole with the new name, reads nothing, and makes no other record.
TEST(ScoreboardRecord, RenameRewritesOnlyThePlayersOwnRecordsWithoutReading) {
    StandInServer server;
    const json other = {{"username", "Başkası"}, {"score", 10}, {"time", 400}};
    const json mine = {{"username", "Eski"}, {"score", 10}, {"time", 500}};
    const json mineElimination = {{"username", "Eski"}, {"score", 81}, {"time", 500}};
    GameHarness::Options o = hosted(server);
    // The prefs are filled before the game starts, so it finds these bests as if left by earlier
    // play.
    o.beforeStart = [](const fs::path& dir) {
        auto prefs = Prefs::open(dir.string());
        prefs->setString("UserKey", "-benim");
        prefs->setInt("Bul: Şehir Adı (Kolay)score", 10);
        prefs->setString("Bul: Şehir Adı (Kolay)time", "000500");
        // No score is stored for this title, only a time, yet the record sent must carry 81. The
        // two literals join into one key, the title followed directly by "time".
        prefs->setString("Eliminasyon: Plaka" "time", "000500");
        prefs->setInt("Bul: Şehir Adı (Orta)score", 24);  // not perfect: never sent
        prefs->setString("Bul: Şehir Adı (Orta)time", "000500");
    };
    const std::vector<std::string> titles = {"Bul: Şehir Adı (Kolay)", "Bul: Şehir Adı (Orta)", "Bul: Şehir Adı (Zor)",
                                             "Bul: Plaka (Kolay)",     "Bul: Plaka (Orta)",     "Bul: Plaka (Zor)",
                                             "Eliminasyon: Şehir Adı", "Eliminasyon: Plaka"};
    // Three situations: the player beside someone else, the player alone, and a category holding
    // only someone else's record although the player has an imperfect best there.
    server.setTree({{titles[0], {{"-benim", mine}, {"-baska", other}}}, {titles[7], {{"-benim", mineElimination}}},
                    {titles[1], {{"-baska", other}}}});
    GameHarness game(o);
    const std::vector<std::string> all = allTitles(game);
    // Guards the next line, which would step past the end of a shorter list. Only the first eight
    // titles are compared, so categories added after them do not matter.
    ASSERT_GE(all.size(), titles.size());
    ASSERT_EQ(std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(titles.size())), titles);

    for (const auto& title : titles) handler(game).changeUsername(title, "Yeni Ad");
    ASSERT_TRUE(game.waitFor([&] {
        return server.valueAt(titles[0] + "/-benim/username") == "Yeni Ad" &&
               server.valueAt(titles[7] + "/-benim/username") == "Yeni Ad";
    }));
    // Keeps the frames running after both renames have arrived, so that any unwanted extra request
    // has time to show up in the list below.
    game.run(0.3f);

    for (const auto& r : server.requests()) {
        EXPECT_EQ(r.method, "PUT") << r.path;
        // Paths end at the player's key, not at "/username", so each request carries a whole
        // record.
        EXPECT_TRUE(r.path == "/" + titles[0] + "/-benim" || r.path == "/" + titles[7] + "/-benim") << r.path;
    }
    // The time 500 comes from the stored text "000500", the score from the stored best of 10.
    EXPECT_EQ(server.valueAt(titles[0] + "/-benim"), (json{{"username", "Yeni Ad"}, {"score", 10}, {"time", 500}}));
    EXPECT_EQ(server.valueAt(titles[7] + "/-benim"), (json{{"username", "Yeni Ad"}, {"score", 81}, {"time", 500}}));
    EXPECT_EQ(server.valueAt(titles[0] + "/-baska"), other);
    EXPECT_EQ(server.valueAt(titles[1]), (json{{"-baska", other}}));
    EXPECT_TRUE(server.valueAt(titles[2]).is_null()) << "no record is made where the player has none";
}

TEST(ScoreboardRecord, RenameBeforeAnyUploadSendsNothingAndMakesNoKey) {
    StandInServer server;
    GameHarness game(hosted(server));
    for (const auto& title : allTitles(game)) handler(game).changeUsername(title, "Yeni Ad");
    // There is no event to wait for when nothing should happen, so a fixed stretch of frames runs
    // instead.
    game.run(0.5f);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(game.prefs().getString("UserKey"), "");
}

TEST(ScoreboardRecord, DeleteRemovesOneRecordAndAnEmptyKeyRemovesNothing) {
    GameHarness game;
    const std::string category = game.gm().gameModesFind[0];
    store(game, category, {{"-a", {{"time", 1}}}, {"-b", {{"time", 2}}}});

    handler(game).deleteUser(category, "-a");
    handler(game).deleteUser(category, "");  // would name the whole category
    EXPECT_EQ(valueAt(game, category), (json{{"-b", {{"time", 2}}}}));
}

TEST(ScoreboardRecord, UploadsMadeWhileTheServiceIsDownArriveLaterAlsoAfterARestart) {
    StandInServer server;
    GameHarness game(hosted(server));
    // Must come before the first upload, since it replaces the game's database. Short limits and
    // quick retries let the failure and the later success fit within the waits.
    shortenDatabaseLimits(game, server.url());
    const auto find = game.gm().gameModesFind;  // a copy: the restart makes a new game manager

    game.prefs().setString("Username", "Deniz");  // a record sent again carries the player's name
    server.stop();
    handler(game).writeUser(find[0], "Deniz", 10, 4321);
    const std::string key = game.prefs().getString("UserKey");
    // Gives the upload time to be tried while the server is down, before it comes back.
    game.run(0.2f);
    server.start();
    EXPECT_TRUE(game.waitFor([&] { return server.valueAt(find[0] + "/" + key + "/time") == 4321; }));

    server.stop();
    // A different category from the first upload, so the value awaited below can come only from
    // this one.
    handler(game).writeUser(find[5], "Deniz", 81, 11111);
    // The server stays down until the restart is over, so the old run cannot deliver the record;
    // it has to outlive that run and arrive under the same key.
    game.restart();
    server.start();
    EXPECT_TRUE(game.waitFor([&] {
        return server.valueAt(find[5] + "/" + key) == json{{"username", "Deniz"}, {"score", 81}, {"time", 11111}};
    }));
}

}  // namespace
}  // namespace ilavi::test
