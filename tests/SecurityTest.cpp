// What crosses the game's boundaries, tried with hostile values: keys that try to climb out of
// their level or smuggle a query into the address, the database token (never in a message, a
// file or on screen), addresses of the wrong kind, and text that looks like SQL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Options.h"
#include "platform/db/Database.h"
#include "platform/db/rest/RestDatabase.h"
#include "platform/db/rest/RestUrl.h"
#include "platform/storage/Prefs.h"
#include "scene/GameScene.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/GameManager.h"
#include "tests/DbTesting.h"
#include "tests/ScoreboardTesting.h"
#include "tests/support/StandInServer.h"

namespace ilavi::test {
namespace {

namespace fs = std::filesystem;
using Fault = StandInServer::Fault;
using namespace std::chrono_literals;

const char* const kToken = "s3cr3t-T0KEN-0f-the-deployment";

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under `dir` that holds `needle`.
std::vector<std::string> filesHolding(const fs::path& dir, const std::string& needle) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && readAll(entry.path()).find(needle) != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

// A key is one level of the tree: it is refused, or it lands exactly one level below its
// parent, whatever it holds.
TEST(SecurityKeys, AHostileKeyIsRefusedOrStaysInItsOwnLevel) {
    struct Case {
        std::string key;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"..", true},          {".", true},          {"a/b", true},          {"a#b", true},
        {"a$b", true},         {"[0]", true},        {"a\x01" "b", true},    {"a\x7f", true},
        {"\xff\xfe", true},    {std::string(769, 'k'), true},
        {"%2F", false},        {"%2e%2e", false},    {"..%2F..%2Fx", true},  {"a\\b", false},
        {"a?auth=x&b=c", false}, {"-k&print=silent", false}, {"😀 Ş", false}, {std::string(768, 'k'), false},
    };
    StandInServer server;
    TempDir dir;
    MainThreadQueue queue;
    DbSettings s;
    s.databaseUrl = server.url();
    s.dataDir = dir.path();
    s.retryFirst = 5ms;
    auto db = openDatabase(s, queue);
    auto& rest = dynamic_cast<db::RestDatabase&>(*db);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.substr(0, 40));
        const auto before = server.requests().size();
        DatabaseReference ref(db->channel(), DbPath{"cat", c.key});
        auto write = ref.setValueAsync(1);
        ASSERT_TRUE(finish(queue, write));
        ASSERT_TRUE(drainUntil(queue, [&] { return rest.queuedWrites() == 0; }));
        auto read = ref.getValueAsync();
        ASSERT_TRUE(finish(queue, read));
        EXPECT_EQ(write->isFaulted(), c.refused);
        EXPECT_EQ(read->isFaulted(), c.refused);
        const auto requests = server.requests();
        if (c.refused) {
            EXPECT_EQ(requests.size(), before) << "a refused key was sent";
            continue;
        }
        for (std::size_t i = before; i < requests.size(); ++i) {
            const auto& r = requests[i];
            EXPECT_EQ(r.path, "/cat/" + c.key);
            const std::string address = r.target.substr(0, r.target.find('?'));
            EXPECT_EQ(address, "/cat/" + db::percentEncode(c.key) + ".json");
        }
        EXPECT_EQ(server.valueAt("cat")[c.key], 1);
        EXPECT_EQ(read->result().value(), 1);
    }
}

// The player key comes from the store, where anything may have been put: the game's uploads
// and renames write under it only when it is one key, and only inside the category.
TEST(SecurityKeys, AStoredPlayerKeyNeverLeadsOutsideTheCategory) {
    StandInServer server;
    const std::string category = "Bul: Plaka (Zor)";
    GameHarness::Options o;
    o.databaseUrl = server.url();
    GameHarness game(o);
    for (const std::string key : {"../../x", "a/b", "/", "..", "%2F..%2F", "-k#x", "-k?x=1"}) {
        SCOPED_TRACE(key);
        server.setTree({{category, {{"-victim", {{"username", "Kurban"}, {"score", 3}, {"time", 1}}}}}});
        game.prefs().setString("UserKey", key);
        game.gm().databaseHandler->writeUser(category, "Saldırgan", 81, 1);
        game.gm().databaseHandler->changeUsername(category, "Saldırgan");
        game.gm().databaseHandler->deleteUser(category, key);
        game.run(0.3f);
        ASSERT_TRUE(game.waitFor([&] { return dynamic_cast<db::RestDatabase&>(gameDatabase(game)).queuedWrites() == 0; }));
        EXPECT_EQ(server.valueAt(category + "/-victim/username"), "Kurban");
        for (const auto& r : server.requests()) {
            if (r.method == "GET") continue;
            EXPECT_EQ(r.path.rfind("/" + category + "/" + key, 0), 0u) << r.method << " " << r.path;
        }
        EXPECT_EQ(game.prefs().getString("UserKey"), key) << "the player key is never replaced";
    }
}

// The token goes into requests and nowhere else: not into the program's messages, not into
// the text on screen when the service turns it down, not into a file in the data folder.
TEST(SecurityToken, TheTokenIsInRequestsOnly) {
    StandInServer server;
    server.inject(Fault::error(401, std::string("Permission denied: auth=") + kToken));
    TempDir dir;
    const fs::path script = dir.path() / "board.script";
    std::ofstream(script) << "frames 2\ntap leaderboardButton\nsleep 1.5\n"
                             "expect-text loadingText Liderlik tablosu sunucusu isteği geri çevirdi.\n"
                             "screenshot shot.png\n";
    const auto run = [&](const std::string& args) {
        const std::string command = "cd '" + dir.path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                    ILAVI_BINARY + "' " + args + " >out.txt 2>err.txt";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(run("--headless --data-dir data --script board.script --database-url " + server.url() +
                  " --database-auth " + kToken),
              0)
        << readAll(dir.path() / "err.txt");
    ASSERT_FALSE(server.requests().empty());
    EXPECT_NE(server.requests()[0].target.find(std::string("auth=") + kToken), std::string::npos);

    // Bad command lines around the token.
    EXPECT_EQ(run(std::string("--database-auth ") + kToken + " --database-url ftp://ilavi.example --headless"), 2);
    EXPECT_EQ(run(std::string("--database-auth=") + kToken + " --bogus"), 2);
    EXPECT_EQ(run(std::string("--database-auth ") + kToken + " " + kToken), 2);
    EXPECT_EQ(filesHolding(dir.path(), kToken), std::vector<std::string>{}) << "messages, store or screenshot";

    // Writes waiting for the service keep their paths and bodies, never the credential.
    TempDir data;
    MainThreadQueue queue;
    DbSettings s;
    s.databaseUrl = server.url();
    s.authToken = kToken;
    s.dataDir = data.path();
    server.stop();
    {
        auto db = openDatabase(s, queue);
        auto task = db->getReference("cat/-k").setRawJsonValueAsync(R"({"username":"A","score":1,"time":2})");
        ASSERT_TRUE(finish(queue, task));
        EXPECT_EQ(dynamic_cast<db::RestDatabase&>(*db).queuedWrites(), 1u);
    }
    EXPECT_TRUE(filesHolding(data.path(), kToken).empty());
}

// A refusal that quotes the request is cut short for the message: wherever the cut falls,
// no part of the token is left in it.
TEST(SecurityToken, ARefusalQuotingTheTokenNeverShowsAnyOfIt) {
    const std::string token = kToken;
    StandInServer server;
    TempDir data;
    MainThreadQueue queue;
    DbSettings s;
    s.databaseUrl = server.url();
    s.authToken = token;
    s.dataDir = data.path();
    auto db = openDatabase(s, queue);
    for (const std::size_t before : {0u, 100u, 150u, 157u, 159u, 200u}) {
        SCOPED_TRACE(before);
        server.clearFaults();
        server.inject(Fault::error(400, std::string(before, 'x') + "auth=" + token + " in the request"));
        auto task = db->getReference("cat").getValueAsync();
        ASSERT_TRUE(finish(queue, task));
        ASSERT_TRUE(task->isFaulted());
        EXPECT_NE(task->error().find("HTTP 400"), std::string::npos) << task->error();
        EXPECT_EQ(task->error().find(token.substr(0, 4)), std::string::npos) << task->error();
    }
}

TEST(SecurityAddresses, OnlyHttpsForTheDatabaseAndWebPagesForTheLinks) {
    const auto options = [](std::vector<std::string> args) {
        return parseOptions(args, [](const std::string&) { return std::optional<std::string>(); });
    };
    struct Case {
        std::string url;
        bool database;  // accepted as the database's address
        bool page;      // accepted as the privacy or store page
    };
    const std::vector<Case> cases = {
        {"https://ilavi.example", true, true},
        {"HTTPS://ILAVI.EXAMPLE/db", true, true},
        {"http://127.0.0.1:9000", true, true},
        {"http://ilavi.example", false, true},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"ftp://ilavi.example", false, false},
        {"https://ilavi.example\r\nHost: evil.example", false, false},
        {"https://ilavi.example/\tx", false, false},
        {"https://ilavi.example@evil.example", false, true},
        {"-e https://ilavi.example", false, false},
        {"https://ilavi.example/;xdg-open${IFS}x", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(db::databaseUrlError(c.url).empty(), c.database);
        for (const char* option : {"--privacy-url", "--store-url"}) EXPECT_EQ(options({option, c.url}).ok(), c.page);
    }
}

// Keys and values are data in every statement: text that looks like SQL is stored as text.
TEST(SecurityStorage, TextThatLooksLikeSqlIsJustText) {
    const std::vector<std::string> texts = {"'); DROP TABLE prefs; --", "\" OR 1=1 --", "x'||'y", "%_*"};
    TempDir dir;
    {
        auto prefs = Prefs::open(dir.path().string());
        prefs->setString("Username", "Ali");
        for (const auto& t : texts) {
            prefs->setString(t, t);
            prefs->setInt(t + "n", 5);
        }
    }
    auto prefs = Prefs::open(dir.path().string());
    EXPECT_EQ(prefs->getString("Username"), "Ali");
    for (const auto& t : texts) {
        EXPECT_EQ(prefs->getString(t), t);
        EXPECT_EQ(prefs->getInt(t + "n"), 5);
    }

    LocalBackend local;
    local.open();
    for (const auto& t : {std::string("'); DROP TABLE nodes; --"), std::string("x' OR '1'='1"), std::string("%")}) {
        SCOPED_TRACE(t);
        auto write = local.db->getReference("cat").child(t).setValueAsync(t);
        ASSERT_TRUE(finish(local.queue, write));
        EXPECT_FALSE(write->isFaulted()) << write->error();
    }
    auto read = local.db->getReference("cat").getValueAsync();
    ASSERT_TRUE(finish(local.queue, read));
    EXPECT_EQ(read->result().childrenCount(), 3u);
    EXPECT_EQ(read->result().child("%").value(), "%");
}

}  // namespace
}  // namespace ilavi::test
