// The game's side of our own board (ilavi-board): the device's secret, made once with the
// player key and sent to a board only, in a header of its writes; the player told on screen
// when the board refuses a record, which stays on the device; a pause asked for with
// Retry-After honoured; and two devices against one board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/db/PlayerSecret.h"
#include "platform/db/rest/Delivery.h"
#include "platform/db/rest/HttpClient.h"
#include "platform/db/rest/Outbox.h"
#include "platform/db/rest/RestDatabase.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/GameManager.h"
#include "tests/DbTesting.h"
#include "tests/FindTesting.h"
#include "tests/ScoreboardTesting.h"
#include "tests/support/StandInServer.h"

namespace ilavi::test {
namespace {

namespace fs = std::filesystem;
using Fault = StandInServer::Fault;
using namespace std::chrono_literals;

const std::string kCategory = "Bul: Şehir Adı (Kolay)";

TEST(BoardSecret, Is43Base64UrlCharactersAndNeverTheSameTwice) {
    std::set<std::string> made;
    for (int i = 0; i < 200; ++i) {
        const std::string secret = db::makePlayerSecret();
        ASSERT_TRUE(db::isPlayerSecret(secret)) << secret;
        made.insert(secret);
    }
    EXPECT_EQ(made.size(), 200u);
    for (const std::string& bad : {std::string(), std::string(42, 'a'), std::string(44, 'a'), std::string(42, 'a') + "=",
                                  std::string(42, 'a') + "+"})
        EXPECT_FALSE(db::isPlayerSecret(bad)) << bad;
}

// The outbox's plan on a clock of the test's own: a reply that asks for a pause (429 or 503
// with Retry-After) is not tried again before it ends, however short the backoff; without
// one, the backoff alone.
TEST(BoardDelivery, AWriteIsNeverTriedAgainBeforeTheRetryAfterItWasGiven) {
    struct Case {
        long status;
        long retryAfter;
        std::chrono::milliseconds pause;
    };
    for (const Case& c : {Case{429, 5, 5000ms}, Case{503, 120, 120000ms}, Case{503, 0, 1000ms}, Case{500, 0, 1000ms},
                          Case{429, 0, 1000ms}}) {
        SCOPED_TRACE(std::to_string(c.status) + " Retry-After " + std::to_string(c.retryAfter));
        TempDir dir;
        DbSettings settings;
        settings.retryFirst = 1000ms;
        settings.retryMax = 60000ms;
        db::Outbox outbox(dir.path() / "outbox.sqlite");
        outbox.put({"cat", "-k"}, R"({"time":1})");
        db::DeliveryPlan plan(settings);
        const auto t0 = db::DeliveryClock::time_point() + 1000h;
        auto first = plan.next(outbox.pending(), t0);
        ASSERT_TRUE(first.entry);
        db::HttpResponse reply;
        reply.status = c.status;
        reply.retryAfter = c.retryAfter;
        EXPECT_EQ(plan.sent(outbox, *first.entry, reply, t0), db::DeliveryPlan::Outcome::Later);
        const auto early = plan.next(outbox.pending(), t0 + c.pause - 1ms);
        EXPECT_FALSE(early.entry) << "tried again before the pause ended";
        ASSERT_TRUE(early.wakeAt);
        EXPECT_EQ(*early.wakeAt, t0 + c.pause);
        EXPECT_TRUE(plan.next(outbox.pending(), t0 + c.pause).entry);
    }
}

TEST(BoardDelivery, TheClientReadsRetryAfterFromTheReply) {
    StandInServer server;
    server.inject(Fault::error(429, "Too many writes").after(5), 1);
    db::HttpClient client;
    db::HttpRequest request;
    request.method = "PUT";
    request.url = server.url() + "/cat/-k.json";
    request.body = "1";
    const db::HttpResponse limited = client.perform(request);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.retryAfter, 5);
    const db::HttpResponse plain = client.perform(request);
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.retryAfter, 0);
}

class BoardDb : public ::testing::Test {
protected:
    std::unique_ptr<Database> open(StandInServer& server, bool board) {
        DbSettings s;
        s.databaseUrl = server.url();
        s.board = board;
        s.authToken = board ? "" : "tok-hosted";
        s.dataDir = board ? boardDir_.path() : hostedDir_.path();
        s.retryFirst = 5ms;
        s.retryMax = 40ms;
        return openDatabase(s, queue_);
    }

    TempDir boardDir_, hostedDir_;
    MainThreadQueue queue_;
};

// The secret goes to a board in the X-Ilavi-Secret header of its writes and nowhere else: not
// with a read, not to the hosted database, never in an address.
TEST_F(BoardDb, TheSecretGoesInTheHeaderOfABoardsWritesOnly) {
    const std::string secret = db::makePlayerSecret();
    StandInServer boardServer, hostedServer;
    boardServer.actAsBoard();
    auto board = open(boardServer, true);
    auto hosted = open(hostedServer, false);
    for (Database* db : {board.get(), hosted.get()}) {
        db->setWriteSecret(secret);
        ASSERT_TRUE(finish(queue_, db->getReference("cat/-k").setRawJsonValueConfirmedAsync(
                                       R"({"username":"Ayşe","score":10,"time":1234})")));
        ASSERT_TRUE(finish(queue_, db->getReference("cat").orderByChild("time").limitToFirst(5).getValueAsync()));
    }
    EXPECT_EQ(boardServer.valueAt("cat/-k/username"), "Ayşe");
    EXPECT_EQ(boardServer.boundSecrets().at("-k"), secret);
    for (const auto& r : boardServer.requests()) {
        const auto header = r.headers.find("x-ilavi-secret");
        if (r.method == "PUT") {
            ASSERT_NE(header, r.headers.end());
            EXPECT_EQ(header->second, secret);
        } else {
            EXPECT_EQ(header, r.headers.end()) << r.method << " " << r.target;
        }
        EXPECT_EQ(r.target.find("auth="), std::string::npos) << "a board takes no token";
    }
    EXPECT_EQ(hostedServer.valueAt("cat/-k/time"), 1234);
    for (const StandInServer* server : {&boardServer, &hostedServer})
        for (const auto& r : server->requests()) {
            EXPECT_EQ(r.target.find(secret), std::string::npos) << r.target;
            EXPECT_EQ(r.body.find(secret), std::string::npos);
            if (server == &hostedServer) {
                EXPECT_FALSE(r.headers.count("x-ilavi-secret")) << r.method;
            }
        }
}

// Until the device has a secret (its preferences could not be read, say) a board is sent
// nothing; the write waits in the outbox and goes once there is one.
TEST_F(BoardDb, ABoardIsSentNoWriteUntilTheDeviceHasASecret) {
    StandInServer server;
    server.actAsBoard();
    auto db = open(server, true);
    auto written = db->getReference("cat/-k").setRawJsonValueConfirmedAsync(R"({"username":"Ayşe","score":10,"time":1})");
    drainUntil(queue_, [] { return false; }, 200ms);
    EXPECT_EQ(server.count("PUT", "/cat/-k"), 0);
    EXPECT_FALSE(written->isCompleted());
    db->setWriteSecret(db::makePlayerSecret());
    ASSERT_TRUE(finish(queue_, written));
    EXPECT_FALSE(written->isFaulted()) << written->error();
    EXPECT_EQ(server.valueAt("cat/-k/time"), 1);
}

// Through the whole client: after a 429 that asks for 5 s, no second try comes in the next
// half second, though the backoff alone would have sent dozens.
TEST_F(BoardDb, ATooManyWritesReplyHoldsTheNextTryBack) {
    StandInServer server;
    server.actAsBoard(1, 5);  // one write a minute per player
    auto db = open(server, true);
    db->setWriteSecret(db::makePlayerSecret());
    ASSERT_TRUE(finish(queue_, db->getReference("cat/-k").setRawJsonValueConfirmedAsync(
                                   R"({"username":"Ayşe","score":10,"time":9})")));
    db->getReference("cat/-k").setRawJsonValueAsync(R"({"username":"Ayşe","score":10,"time":8})");
    ASSERT_TRUE(drainUntil(queue_, [&] { return server.count("PUT", "/cat/-k") == 2; }));
    drainUntil(queue_, [] { return false; }, 500ms);
    EXPECT_EQ(server.count("PUT", "/cat/-k"), 2);
    EXPECT_EQ(dynamic_cast<db::RestDatabase&>(*db).queuedWrites(), 1u) << "the write waits";
    EXPECT_EQ(server.valueAt("cat/-k/time"), 9);
}

// An easy find game by name, every answer right, from the menu to its end panel.
void playPerfectFind(GameHarness& game) {
    findtest::startFind(game, 1);
    findtest::playRounds(game, false);
    ASSERT_TRUE(game.press("endGameButton"));
}

// Every text on screen or off it, for a look for what must never be shown.
void textsUnder(GameObject& o, std::string& all) {
    if (const Text* t = o.getComponent<Text>()) all += t->text + "\n";
    for (int i = 0; i < o.childCount(); ++i) textsUnder(*o.child(i), all);
}
std::string allTexts(GameHarness& game) {
    std::string all;
    for (GameObject* root : game.scene().roots()) textsUnder(*root, all);
    return all;
}

GameHarness::Options boardGame(const StandInServer& server) {
    GameHarness::Options o;
    o.databaseUrl = server.url();
    o.board = true;
    return o;
}

// Two devices (two data folders) against one board. The second holds the first's player key
// (copied over, or guessed): its write is refused, the first's record stands, and the player
// is told on the menu and on the leaderboard, in this run and the next; the result stays on the
// device, not "uploaded", kept in the outbox. The secrets appear in no address, no message, on no screen and in no
// file but the preferences.
TEST(BoardTwoDevices, ADeviceWithAnotherDevicesKeyCannotOverwriteItAndIsTold) {
    StandInServer server;
    server.actAsBoard();
    ::testing::internal::CaptureStderr();

    // One game at a time: the scene's controllers are the process's.
    std::string key, firstSecret, screens;
    {
        GameHarness::Options o = boardGame(server);
        o.beforeStart = [](const fs::path& dir) { Prefs::open(dir.string())->setString("Username", "Ayşe"); };
        GameHarness first(o);
        playPerfectFind(first);
        key = first.prefs().getString("UserKey");
        firstSecret = first.prefs().getString("UserSecret");
        ASSERT_TRUE(db::isPlayerSecret(firstSecret));
        ASSERT_TRUE(first.waitFor([&] { return first.prefs().hasKey(kCategory + "uploaded"); }));
        screens = allTexts(first);
    }
    const std::string own = kCategory + "/" + key;
    EXPECT_EQ(server.valueAt(own + "/username"), "Ayşe");
    EXPECT_EQ(server.boundSecrets().at(key), firstSecret);

    GameHarness::Options o = boardGame(server);
    o.beforeStart = [&](const fs::path& dir) {
        auto prefs = Prefs::open(dir.string());
        prefs->setString("UserKey", key);
        prefs->setString("Username", "Mallory");
    };
    GameHarness second(o);
    const std::string secondSecret = second.prefs().getString("UserSecret");
    ASSERT_TRUE(db::isPlayerSecret(secondSecret)) << "the key found without a secret gets one";
    EXPECT_NE(secondSecret, firstSecret);
    playPerfectFind(second);
    ASSERT_TRUE(second.press("endBackButton"));
    ASSERT_TRUE(second.waitFor([&] { return second.isShown("refusalNotice"); })) << "the player is not told";
    const std::string notice =
        "Liderlik tablosu rekorunuzu kabul etmedi: oyuncu kimliğiniz başka bir cihaza bağlı. Rekorunuz bu cihazda saklı.";
    EXPECT_EQ(second.text("refusalNotice"), notice);
    EXPECT_TRUE(second.isShown("mainMenuPanel"));
    ASSERT_TRUE(second.press("leaderboardButton"));
    second.step(2);
    GameObject* onBoard = second.findAny("panelLeaderboard")->find("refusalNoticeHolder/refusalNotice");
    ASSERT_NE(onBoard, nullptr);
    EXPECT_TRUE(onBoard->activeInHierarchy());
    EXPECT_EQ(onBoard->getComponentInChildren<Text>()->text, notice);
    // The list shows what the board holds, not the refused record laid over it.
    ASSERT_TRUE(second.waitFor([&] { return rowsOf(second, "panelLeaderboard").size() == 1; }));
    EXPECT_EQ(cell(rowsOf(second, "panelLeaderboard")[0], 0), "1- Ayşe");

    EXPECT_EQ(server.valueAt(own + "/username"), "Ayşe") << "the first device's record was overwritten";
    EXPECT_EQ(server.count("PUT", "/" + own), 2);
    EXPECT_FALSE(second.prefs().hasKey(kCategory + "uploaded")) << "the refused record counts as uploaded";
    EXPECT_FALSE(second.prefs().getString(kCategory + "upload").empty()) << "the result is kept on the device";
    EXPECT_EQ(dynamic_cast<db::RestDatabase&>(gameDatabase(second)).queuedWrites(), 1u);

    // The second device's next run, on the same board, is told again at once and sends nothing:
    // the board said no to this very record.
    second.restart();
    ASSERT_TRUE(second.waitFor([&] { return second.isShown("refusalNotice"); }));
    EXPECT_EQ(second.text("refusalNotice"), notice);
    EXPECT_EQ(server.count("PUT", "/" + own), 2);
    EXPECT_EQ(server.valueAt(own + "/username"), "Ayşe");

    // On disk the secret is in the preferences alone, never in the outbox beside the records.
    for (const auto& entry : fs::recursive_directory_iterator(second.dataDir())) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.find(secondSecret) != std::string::npos) {
            EXPECT_EQ(entry.path().filename().string().rfind("prefs.sqlite", 0), 0u) << entry.path().filename();
        }
    }

    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("refused"), std::string::npos) << log;
    screens += allTexts(second);
    for (const std::string& secret : {firstSecret, secondSecret}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "a secret in a log line";
        EXPECT_EQ(screens.find(secret), std::string::npos) << "a secret on screen";
        for (const auto& r : server.requests()) EXPECT_EQ(r.target.find(secret), std::string::npos) << r.target;
    }
}

// Each refusal has its words; the record stays on the device, not "uploaded", and the notice
// goes once a newer record of the category is taken.
TEST(BoardRefusals, EachIsToldInTurkishUntilANewerRecordIsTaken) {
    const std::string start = "Liderlik tablosu rekorunuzu kabul etmedi", end = ". Rekorunuz bu cihazda saklı.";
    const struct {
        int status;
        const char* why;
    } cases[] = {
        {400, ": kayıt geçersiz"}, {401, ": kimliğiniz doğrulanamadı"},
        {403, ": oyuncu kimliğiniz başka bir cihaza bağlı"}, {404, ""}, {413, ": kayıt geçersiz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        StandInServer server;
        server.actAsBoard();
        server.inject(Fault::error(c.status, "Permission denied").on("PUT"), 1);
        GameHarness game(boardGame(server));
        game.gm().databaseHandler->writeUser(kCategory, "Deniz", 10, 500);
        ASSERT_TRUE(game.waitFor([&] { return game.isShown("refusalNotice"); }));
        EXPECT_EQ(game.text("refusalNotice"), start + c.why + end);
        EXPECT_FALSE(game.prefs().hasKey(kCategory + "uploaded"));
        game.gm().databaseHandler->writeUser(kCategory, "Deniz", 10, 400);
        ASSERT_TRUE(game.waitFor([&] { return game.prefs().hasKey(kCategory + "uploaded"); }));
        game.step(2);
        EXPECT_FALSE(game.isShown("refusalNotice"));
        EXPECT_EQ(server.valueAt(kCategory + "/" + game.prefs().getString("UserKey") + "/time"), 400);
    }
}

// A wrong token: the hosted database refuses the record, and every start says so again without
// sending it; the first start with another token sends it, and once it is taken the notice goes.
TEST(HostedRefusals, ARecordRefusedUnderOneTokenIsToldAtEachStartAndSentWithTheNext) {
    StandInServer server;
    server.inject(Fault::error(401, "Permission denied").on("PUT"));
    GameHarness::Options o;
    o.databaseUrl = server.url();
    o.databaseAuth = "tok-EXPIRED-1";
    o.beforeStart = [](const fs::path& dir) { Prefs::open(dir.string())->setString("Username", "Deniz"); };
    GameHarness game(o);
    game.gm().databaseHandler->writeUser(kCategory, "Deniz", 10, 500);
    ASSERT_TRUE(game.waitFor([&] { return game.isShown("refusalNotice"); }));
    const std::string notice = game.text("refusalNotice");
    EXPECT_NE(notice.find("kimliğiniz doğrulanamadı"), std::string::npos) << notice;
    const std::string own = "/" + kCategory + "/" + game.prefs().getString("UserKey");

    game.restart();
    ASSERT_TRUE(game.waitFor([&] { return game.isShown("refusalNotice"); }));
    EXPECT_EQ(game.text("refusalNotice"), notice);
    EXPECT_EQ(server.count("PUT", own), 1);

    server.clearFaults();
    game.options().databaseAuth = "tok-MENDED-2";
    game.restart();
    ASSERT_TRUE(game.waitFor([&] { return game.prefs().hasKey(kCategory + "uploaded"); }));
    game.step(2);
    EXPECT_FALSE(game.isShown("refusalNotice"));
    EXPECT_EQ(server.valueAt(kCategory + "/" + game.prefs().getString("UserKey") + "/time"), 500);
    const auto requests = server.requests();
    EXPECT_NE(requests.back().target.find("auth=tok-MENDED-2"), std::string::npos) << requests.back().target;
}

// The secret is made once, with the key: a rename and the next run keep it, and the board,
// bound to it, takes the renamed record.
TEST(BoardTwoDevices, ARenameAndTheNextRunKeepTheSecretAndTheBoardTakesTheNewName) {
    StandInServer server;
    server.actAsBoard();
    GameHarness game(boardGame(server));
    playPerfectFind(game);
    ASSERT_TRUE(game.press("endBackButton"));
    const std::string key = game.prefs().getString("UserKey"), secret = game.prefs().getString("UserSecret");
    ASSERT_TRUE(game.waitFor([&] { return game.prefs().hasKey(kCategory + "uploaded"); }));
    ASSERT_TRUE(game.press("usernameButton"));
    game.press("inputField");
    game.type("Zeynep");
    game.press("usernameOkButton");
    ASSERT_TRUE(game.waitFor([&] { return server.valueAt(kCategory + "/" + key + "/username") == "Zeynep"; }));
    EXPECT_EQ(game.prefs().getString("UserSecret"), secret);
    game.restart();
    EXPECT_EQ(game.prefs().getString("UserSecret"), secret);
    EXPECT_EQ(server.boundSecrets().at(key), secret);
    EXPECT_FALSE(game.isShown("refusalNotice"));
}

// Preferences that cannot be read make no player key and no secret: nothing goes to the board,
// whose records would otherwise gain a second identity of the same player.
TEST(BoardTwoDevices, PreferencesThatCannotBeReadMakeNoKeyAndSendNothing) {
    StandInServer server;
    server.actAsBoard();
    GameHarness::Options o = boardGame(server);
    o.beforeStart = [](const fs::path& dir) { fs::create_directories(dir / "prefs.sqlite"); };
    GameHarness game(o);
    ASSERT_FALSE(game.prefs().readable());
    playPerfectFind(game);
    game.run(0.5f);
    EXPECT_EQ(game.prefs().getString("UserKey"), "");
    EXPECT_EQ(game.prefs().getString("UserSecret"), "");
    for (const auto& r : server.requests()) EXPECT_EQ(r.method, "GET") << r.target;
}

}  // namespace
}  // namespace ilavi::test
