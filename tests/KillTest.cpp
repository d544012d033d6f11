// SIGKILL at any moment loses nothing: the real program, changing its background and its
// username (which sends the player's cloud records again through the outbox), is killed again and
// again on one data folder; and a process queueing writes for a server that is down is killed
// after some of them have returned. Every start opens the store, every write that had
// returned is there, and the outbox delivers the newest record of each path, once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/rest/RestDatabase.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/storage/Prefs.h"
#include "scene/GameScene.h"
#include "scoreboard/User.h"
#include "tests/DbTesting.h"
#include "tests/support/Program.h"
#include "tests/support/StandInServer.h"

namespace ilavi::test {
namespace {

using json = nlohmann::json;
using Fault = StandInServer::Fault;
using namespace std::chrono_literals;

const std::array<const char*, 8> kCategories = {
    "Bul: Şehir Adı (Kolay)", "Bul: Şehir Adı (Orta)", "Bul: Şehir Adı (Zor)", "Bul: Plaka (Kolay)",
    "Bul: Plaka (Orta)",      "Bul: Plaka (Zor)",      "Eliminasyon: Şehir Adı", "Eliminasyon: Plaka"};
const std::array<const char*, 3> kBackgroundToggles = {"backgroundToggleGreen", "backgroundToggleBlue",
                                                        "backgroundToggleGrey"};
const char* const kPlayer = "-player";

// Names are "R<run>N<step>"; their order is the order they were typed in.
std::string nameOf(int run, int step) { return "R" + std::to_string(run) + "N" + std::to_string(step); }
std::pair<int, int> orderOf(const std::string& name) {
    std::smatch m;
    if (!std::regex_match(name, m, std::regex("R(\\d+)N(\\d+)"))) return {-1, -1};
    return {std::stoi(m[1]), std::stoi(m[2])};
}
int backgroundOf(int step) { return step % 3 + 1; }  // the toggles' picture numbers

// Each step picks a background and confirms a new name, then prints a mark to the program's
// errors: a check made to fail, whose message names the step. By the time the mark is out,
// both writes of that step have returned.
std::string scriptFor(int run, int steps) {
    const std::string press = "tap ";
    std::string s = "frames 2\n";
    for (int k = 1; k <= steps; ++k) {
        s += press + "settingsButton\nframes 2\n";
        s += press + kBackgroundToggles[static_cast<std::size_t>(k % 3)] + "\n";
        s += press + "settingsBackButton\nframes 2\n";
        s += press + "usernameButton\nframes 2\n" + press + "inputField\nkey end\n";
        for (int i = 0; i < 8; ++i) s += "key backspace\n";
        s += "type " + nameOf(run, k) + "\n" + press + "usernameOkButton\n";
        s += "expect-text textUsername MARK " + std::to_string(k) + "\n";
    }
    return s;
}

TEST(KillProgram, SettingsAndRenamesSurviveSigkillAtAnyMoment) {
    TempDir dir;
    StandInServer server;
    json tree = json::object();
    for (const char* c : kCategories) tree[c][kPlayer] = {{"username", nameOf(0, 0)}, {"score", 10}, {"time", 5000}};
    server.setTree(tree);
    {
        auto prefs = Prefs::open(dir.path().string());
        prefs->setString("UserKey", kPlayer);
        prefs->setString("Username", nameOf(0, 0));
        // The device knows the records it made, and that the cloud has them under this name.
        for (const char* c : kCategories) {
            prefs->setString(std::string(c) + "upload", R"({"score":10,"time":5000})");
            prefs->setString(std::string(c) + "uploaded", toJson(User(nameOf(0, 0), 10, 5000)));
        }
    }

    // Kills right after a mark, and a little later: inside the next step's writes, or while
    // the renames of the last one are on their way (some of them slowed down).
    struct Kill {
        int afterMarks;
        std::chrono::milliseconds later;
        bool slowServer;
    };
    const std::vector<Kill> kills = {{1, 0ms, false},  {2, 3ms, false},  {1, 12ms, true},  {3, 25ms, false},
                                     {2, 50ms, true},  {1, 80ms, false}, {2, 120ms, true}, {1, 1ms, false},
                                     {3, 7ms, true},   {2, 200ms, false}};
    int lostWrites = 0;
    for (std::size_t run = 1; run <= kills.size(); ++run) {
        const Kill& k = kills[run - 1];
        SCOPED_TRACE("run " + std::to_string(run));
        server.clearFaults();
        if (k.slowServer) server.inject(Fault::slow(40ms));
        const std::string script = (dir.path() / "kill.script").string();
        std::ofstream(script) << scriptFor(static_cast<int>(run), k.afterMarks + 400);

        Program program({"--headless", "--data-dir", dir.path().string(), "--database-url", server.url(), "--script",
                         script, "--seed", "1"});
        ASSERT_TRUE(program.started());
        int marks = 0;
        const auto readMark = [&](std::chrono::milliseconds limit) {
            auto line = program.nextLine(limit);
            if (!line) return false;
            std::smatch m;
            if (std::regex_search(*line, m, std::regex("\"MARK (\\d+)\""))) {
                EXPECT_EQ(std::stoi(m[1]), marks + 1) << *line;
                ++marks;
            }
            return true;
        };
        while (marks < k.afterMarks)
            ASSERT_TRUE(readMark(60s)) << "the program stopped before its mark " << marks + 1 << ":\n" << program.errorsSoFar();
        if (k.later.count() > 0) std::this_thread::sleep_for(k.later);
        ASSERT_TRUE(program.killNow()) << "the program had ended before the kill:\n" << program.errorsSoFar();
        while (readMark(5s)) {
        }  // the marks it printed before it died

        // The step of the last mark, or the next one if its writes had returned as well; the
        // background of a step is written before its name.
        auto prefs = Prefs::open(dir.path().string());
        EXPECT_EQ(prefs->openNotice(), "");
        const std::string name = prefs->getString("Username");
        const int background = prefs->getInt("Background");
        const auto [nameRun, step] = orderOf(name);
        const bool kept = nameRun == static_cast<int>(run) &&
                          ((step == marks && (background == backgroundOf(marks) || background == backgroundOf(marks + 1))) ||
                           (step == marks + 1 && background == backgroundOf(marks + 1)));
        EXPECT_TRUE(kept) << "after " << marks << " marks the store holds \"" << name << "\" and background " << background;
        if (!kept) ++lostWrites;
        EXPECT_EQ(prefs->getString("UserKey"), kPlayer);
    }

    // The next start delivers what was left, at most one write per path.
    server.clearFaults();
    const auto before = server.requests().size();
    {
        MainThreadQueue queue;
        DbSettings s;
        s.databaseUrl = server.url();
        s.dataDir = dir.path();
        s.retryFirst = 5ms;
        s.retryMax = 40ms;
        auto db = openDatabase(s, queue);
        auto& rest = dynamic_cast<db::RestDatabase&>(*db);
        ASSERT_TRUE(drainUntil(queue, [&] { return rest.queuedWrites() == 0; }));
    }
    const auto requests = server.requests();
    std::map<std::string, int> putsAfterRestart;
    std::map<std::string, std::pair<int, int>> newest;  // per path, the newest name it was sent
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& r = requests[i];
        if (r.method != "PUT") continue;
        if (i >= before) ++putsAfterRestart[r.path];
        const auto order = orderOf(json::parse(r.body)["username"].get<std::string>());
        EXPECT_GE(order, newest[r.path]) << r.path << " was sent an older name after a newer one";
        newest[r.path] = std::max(newest[r.path], order);
    }
    for (const auto& [path, puts] : putsAfterRestart) EXPECT_EQ(puts, 1) << path;

    auto prefs = Prefs::open(dir.path().string());
    const auto stored = orderOf(prefs->getString("Username"));
    for (const char* c : kCategories) {
        SCOPED_TRACE(c);
        const json record = server.valueAt(std::string(c) + "/" + kPlayer);
        EXPECT_EQ(record["score"], 10);
        EXPECT_EQ(record["time"], 5000);
        const auto cloud = orderOf(record["username"].get<std::string>());
        EXPECT_LE(cloud, stored) << "the cloud holds a name the player never confirmed";
        EXPECT_EQ(cloud, newest["/" + std::string(c) + "/" + kPlayer]);
    }
    EXPECT_EQ(lostWrites, 0);
    RecordProperty("kills", static_cast<int>(kills.size()));
}

// A child queues writes for a server that is down and reports each one once its task has
// completed; it is killed after some reports (or kills itself after its last write). The next
// start must deliver, for every path, the newest write that had returned, and only that.
TEST(KillOutbox, EveryReturnedWriteIsDeliveredOnceAfterSigkill) {
    constexpr int kPaths = 3;
    for (const int killAfter : {0, 1, 4, 9, 17}) {
        SCOPED_TRACE("killAfter " + std::to_string(killAfter));
        TempDir dir;
        StandInServer server;
        server.stop();  // refused until the restart below
        DbSettings s;
        s.databaseUrl = server.url();
        s.dataDir = dir.path();
        s.connectTimeout = 200ms;
        s.retryFirst = 5ms;
        s.retryMax = 40ms;
        const int writes = killAfter == 0 ? 12 : 100000;

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            MainThreadQueue queue;
            auto db = openDatabase(s, queue);
            for (int i = 0; i < writes; ++i) {
                const std::string path = "Bul: Plaka (Zor)/-p" + std::to_string(i % kPaths);
                auto task = db->getReference(path).setRawJsonValueAsync(
                    json{{"username", "Oyuncu"}, {"score", 10}, {"time", i}}.dump());
                if (!finish(queue, task) || task->isFaulted()) _exit(2);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
            raise(SIGKILL);
            _exit(4);
        }
        close(fds[1]);
        int reported = 0;
        int index = 0;
        while (read(fds[0], &index, sizeof index) == sizeof index) {
            ASSERT_EQ(index, reported);
            if (++reported == killAfter) kill(child, SIGKILL);
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        ASSERT_GE(reported, std::max(killAfter, 1));

        server.start();
        MainThreadQueue queue;
        auto db = openDatabase(s, queue);
        auto& rest = dynamic_cast<db::RestDatabase&>(*db);
        ASSERT_TRUE(drainUntil(queue, [&] { return rest.queuedWrites() == 0; }));
        for (int p = 0; p < kPaths; ++p) {
            const std::string path = "Bul: Plaka (Zor)/-p" + std::to_string(p);
            int newestReturned = -1;
            for (int i = 0; i < reported; ++i)
                if (i % kPaths == p) newestReturned = i;
            if (newestReturned < 0) continue;
            const int next = reported;  // its write may have been made durable before the kill
            const json time = server.valueAt(path + "/time");
            EXPECT_TRUE(time == newestReturned || (next % kPaths == p && time == next)) << path << " holds " << time;
            EXPECT_EQ(server.count("PUT", "/" + path), 1) << path;
        }
    }
}

}  // namespace
}  // namespace ilavi::test
