// A game's end and a rename killed at every durable write. The real program plays an easy find
// game to its end (or renames the player), offline or with the service there, preloaded with a
// shim that kills it with SIGKILL at the Nth fsync, fdatasync or write to a store from the last
// press on, just before the call (or just after a sync); a dry run first notes those calls.
// Each killed data folder then starts again, online, in the harness. Its best record, with the
// history of answers, must be the one from before or from after the game, never a mix; every
// record the device keeps must reach the stand-in with the player's name on the device; and no
// other record may appear. Each is sent once, but for a run killed after the service took it
// and before the device noted so, which sends it again at the next start.
#include <gtest/gtest.h>

#include <signal.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/db/rest/RestDatabase.h"
#include "platform/storage/Prefs.h"
#include "rules/MissHistory.h"
#include "scoreboard/User.h"
#include "tests/DbTesting.h"
#include "tests/ScoreboardTesting.h"
#include "tests/support/Program.h"
#include "tests/support/StandInServer.h"

namespace ilavi::test {
namespace {

namespace fs = std::filesystem;

const char* const kTitle = "Bul: Şehir Adı (Kolay)";  // the game the script plays
const std::vector<std::string> kTitles = {"Bul: Şehir Adı (Kolay)", "Bul: Şehir Adı (Orta)", "Bul: Şehir Adı (Zor)",
                                          "Bul: Plaka (Kolay)",     "Bul: Plaka (Orta)",     "Bul: Plaka (Zor)",
                                          "Eliminasyon: Şehir Adı", "Eliminasyon: Plaka"};
const char* const kKey = "-oyuncu";
constexpr int kAtOnce = 6;  // killed programs run side by side

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script makes the file `armed.bmp` just before its last press: the shim counts from there.
// It ends a wall-clock half second later, so that the stores' answers (the outbox's "taken",
// noted in the preferences) come before it on a loaded machine too: the syncs are the same
// in every run.
const char* const kSettle = "frames 30\nsleep 0.5\n";
std::string gameEndScript(const fs::path& dir) {
    std::string s = readAll(fs::path(ILAVI_SOURCE_DIR) / "tests" / "scripts" / "find_easy.script");
    s = s.substr(0, s.rfind("tap endGameButton"));
    return s + "screenshot " + (dir / "armed.bmp").string() + "\ntap endGameButton\n" + kSettle;
}

std::string renameScript(const fs::path& dir) {
    std::string s = "frames 2\ntap usernameButton\nframes 2\ntap inputField\nkey end\n";
    for (int i = 0; i < 8; ++i) s += "key backspace\n";
    return s + "type Yeni\nscreenshot " + (dir / "armed.bmp").string() + "\ntap usernameOkButton\n" + kSettle;
}

// A record the device made earlier and the cloud already has, as this version keeps it.
void keepDelivered(Prefs& prefs, json& cloud, const std::string& title, int score, const std::string& time) {
    const int code = std::stoi(time);
    prefs.setInt(title + "score", score);
    prefs.setString(title + "time", time);
    prefs.setString(title + "upload", json{{"score", score}, {"time", code}}.dump());
    prefs.setString(title + "uploaded", toJson(User(prefs.getString("Username"), score, code)));
    cloud[title][kKey] = {{"username", prefs.getString("Username")}, {"score", score}, {"time", code}};
}

struct Start {
    const char* what;
    std::function<std::string(const fs::path& dir)> script;
    std::function<void(Prefs&, json& cloud)> seed;
};
// A failure message names the start, not the bytes of its functions.
void PrintTo(const Start& start, std::ostream* out) { *out << start.what; }

const Start kStarts[] = {
    {"fresh player", gameEndScript, [](Prefs&, json&) {}},
    {"a worse score, never uploaded", gameEndScript,
     [](Prefs& p, json&) {
         p.setInt(std::string(kTitle) + "score", 9);
         p.setString(std::string(kTitle) + "time", "000100");
     }},
    {"a slower perfect best, uploaded", gameEndScript,
     [](Prefs& p, json& cloud) {
         p.setString("UserKey", kKey);
         p.setString("Username", "Deniz");
         keepDelivered(p, cloud, kTitle, 10, "595959");
         keepDelivered(p, cloud, "Eliminasyon: Plaka", 81, "120000");
     }},
    {"a better best", gameEndScript,
     [](Prefs& p, json& cloud) {
         p.setString("UserKey", kKey);
         keepDelivered(p, cloud, kTitle, 10, "000001");
     }},
    {"a rename with three records", renameScript,
     [](Prefs& p, json& cloud) {
         p.setString("UserKey", kKey);
         p.setString("Username", "Eski");
         keepDelivered(p, cloud, kTitle, 10, "003000");
         keepDelivered(p, cloud, "Bul: Plaka (Zor)", 81, "100000");
         keepDelivered(p, cloud, "Eliminasyon: Şehir Adı", 81, "120000");
     }},
};

// The best record with the history of answers that the same game's end writes.
struct Best {
    int score;
    std::string time;
    std::string history;
    bool operator==(const Best&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Best& b) {
    return os << b.score << "/" << b.time << " with " << b.history.size() << " bytes of history";
}

Best bestIn(const Prefs& p) {
    return {p.getInt(std::string(kTitle) + "score"), p.getString(std::string(kTitle) + "time"),
            p.getString(MissHistory::kKey)};
}

std::string nameIn(const Prefs& p) { return p.getString("Username").empty() ? "Oyuncu" : p.getString("Username"); }

// The record the device keeps for a category, as the cloud should hold it; null for none.
json keptRecord(const Prefs& p, const std::string& title) {
    const json kept = json::parse(p.getString(title + "upload"), nullptr, false);
    if (!kept.is_object()) return nullptr;
    return {{"username", nameIn(p)}, {"score", kept["score"]}, {"time", kept["time"]}};
}

// Every kept record taken by the database under the current name, and the outbox empty.
bool settled(GameHarness& game) {
    for (const auto& title : kTitles) {
        const json record = keptRecord(game.prefs(), title);
        if (record.is_null()) continue;
        const User sent(record["username"], record["score"], record["time"]);
        if (game.prefs().getString(title + "uploaded") != toJson(sent)) return false;
    }
    return dynamic_cast<db::RestDatabase&>(gameDatabase(game)).queuedWrites() == 0;
}

void copyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        if (e.path().filename().string().starts_with("prefs") || e.path().filename().string().starts_with("outbox"))
            fs::copy(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

// Runs the program over a copy of `seed` in `dir`, against the leaderboard at `url`, killed at
// the `kill`th durable call (0: not killed). Each run notes its calls in syncs.txt.
std::unique_ptr<Program> runKilled(const fs::path& seed, const fs::path& dir, const Start& start, int kill, bool after,
                                   const std::string& url) {
    copyFolder(seed, dir);
    std::ofstream(dir / "play.script") << start.script(dir);
    std::vector<std::string> env = {"LD_PRELOAD=" ILAVI_KILL_SHIM, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                                    "ILAVI_SYNC_ARM=" + (dir / "armed.bmp").string(), "ILAVI_SYNC_WRITES=1",
                                    "ILAVI_SYNC_LOG=" + (dir / "syncs.txt").string()};
    if (kill > 0) {
        env.push_back("ILAVI_SYNC_KILL=" + std::to_string(kill));
        env.push_back(std::string("ILAVI_SYNC_AFTER=") + (after ? "1" : "0"));
    }
    return std::make_unique<Program>(std::vector<std::string>{"--headless", "--seed", "3", "--data-dir", dir.string(),
                                                              "--database-url", url, "--script",
                                                              (dir / "play.script").string()},
                                     env);
}

// The durable calls a run made, one a line: "<n> fsync|fdatasync|write <file>".
std::vector<std::string> callsOf(const fs::path& dir) {
    std::istringstream lines(readAll(dir / "syncs.txt"));
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    return calls;
}

// Killed runs offline (the service down until the next start) or online (the service there all
// along, so a kill can come after it took a write and before the device noted it).
enum class Service { Offline, Online };

class KillAtSync : public ::testing::TestWithParam<std::tuple<Start, Service>> {};

TEST_P(KillAtSync, NothingTornLostOrSentTwiceUnlessTakenUnnoted) {
    // Not a structured binding: clang 14 lets no lambda capture one.
    const auto& start = std::get<0>(GetParam());
    const bool online = std::get<1>(GetParam()) == Service::Online;
    TempDir root;
    json cloud = json::object();
    const fs::path seed = root.path() / "seed";
    {
        auto prefs = Prefs::open(seed.string());
        start.seed(*prefs, cloud);
    }
    const Best before = bestIn(*Prefs::open(seed.string()));

    // A point's own stand-in, which its killed run and the next start both talk to; offline,
    // it is down while the killed run plays.
    struct Point {
        int call;  // 0: the run that is not killed
        bool after;
        fs::path dir;
        std::unique_ptr<StandInServer> server = {};
    };
    const auto play = [&](Point& point) {
        point.server = std::make_unique<StandInServer>();
        point.server->setTree(cloud);
        if (!online) point.server->stop();
        return runKilled(seed, point.dir, start, point.call, point.after, point.server->url());
    };

    // The dry run: what the game leaves, and the durable calls it makes from the last press on.
    // Each sync is a kill point before it and after it; a write to a store, before it (after it
    // is before the next call).
    std::vector<Point> points;
    points.push_back({0, false, root.path() / "dry"});
    ASSERT_EQ(play(points[0])->wait(), 0) << "the dry run";
    const Best after = bestIn(*Prefs::open((root.path() / "dry").string()));
    const std::vector<std::string> calls = callsOf(root.path() / "dry");
    for (std::size_t n = 1; n <= calls.size(); ++n) {
        const bool write = calls[n - 1].find(" write ") != std::string::npos;
        for (bool a : {false, true}) {
            if (write && a) continue;
            points.push_back({static_cast<int>(n), a, root.path() / ("kill" + std::to_string(n) + (a ? "a" : "b"))});
        }
    }

    int torn = 0, lost = 0, sentTwice = 0;
    for (std::size_t first = 0; first < points.size(); first += kAtOnce) {
        const std::size_t last = std::min(points.size(), first + kAtOnce);
        std::vector<std::pair<Point*, std::unique_ptr<Program>>> running;
        for (std::size_t i = first; i < last; ++i)
            if (points[i].call > 0) running.emplace_back(&points[i], play(points[i]));
        // A run that made fewer calls than the dry run (the service answering at another
        // moment, say) and ends before its kill point is a run that was not killed.
        for (auto& [point, program] : running) {
            const int status = program->wait();
            const bool ended = status == 0 && callsOf(point->dir).size() < static_cast<std::size_t>(point->call);
            EXPECT_TRUE(status == 128 + SIGKILL || ended) << "call " << point->call << ": " << status << "\n"
                                                           << program->errorsSoFar();
        }

        for (std::size_t i = first; i < last; ++i) {
            Point& point = points[i];
            const auto made = callsOf(point.dir);
            SCOPED_TRACE("killed " + std::string(point.after ? "after" : "before") + " call " + std::to_string(point.call) +
                         (point.call > 0 && !made.empty() ? ": " + made.back() : std::string()));
            StandInServer& server = *point.server;
            if (!online) server.start();
            GameHarness::Options o;
            o.databaseUrl = server.url();
            o.beforeStart = [&](const fs::path& dir) { copyFolder(point.dir, dir); };
            GameHarness game(o);
            const Best best = bestIn(game.prefs());
            if (!(best == before || best == after)) {
                ++torn;
                ADD_FAILURE() << "torn record " << best << " (before " << before << ", after " << after << ")";
            }
            if (!game.waitFor([&] { return settled(game); }, 10)) ADD_FAILURE() << "the restart never delivered";

            // What reached the service, from the killed run on, each text to each path once.
            const auto requests = server.requests();
            const std::string key = game.prefs().getString("UserKey");
            for (const auto& title : kTitles) {
                const json kept = keptRecord(game.prefs(), title);
                std::map<std::string, int> sent;  // by the value sent
                for (const auto& r : requests)
                    if (r.method == "PUT" && r.path == "/" + title + "/" + key)
                        ++sent[json::parse(r.body, nullptr, false).dump()];
                if (kept.is_null()) {
                    EXPECT_TRUE(sent.empty()) << title << ": a record the device does not keep";
                    continue;
                }
                if (server.valueAt(title + "/" + key) != kept) {
                    ++lost;
                    ADD_FAILURE() << title << " holds " << server.valueAt(title + "/" + key) << ", the device " << kept;
                }
                const bool changed = !cloud.contains(title) || !cloud[title].contains(key) || cloud[title][key] != kept;
                const int keptSent = sent[kept.dump()];
                sent.erase(kept.dump());
                EXPECT_TRUE(sent.empty()) << title << ": sent a record the device no longer keeps";
                EXPECT_EQ(keptSent > 0, changed) << title << " was sent " << keptSent << " times";
                // The service took it and the run was killed before the outbox had noted so:
                // only the service knows, and the next start sends it again.
                EXPECT_LE(keptSent, online ? 2 : 1) << title << " was sent " << keptSent << " times";
                sentTwice += std::max(0, keptSent - 1);
            }
            // The best the game kept is the record it keeps for the cloud.
            const json kept = keptRecord(game.prefs(), kTitle);
            if (best.score == 10 && !kept.is_null()) {
                EXPECT_EQ(kept["time"], std::stoi(best.time));
            }
            point.server.reset();
        }
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0);
    if (!online) {
        EXPECT_EQ(sentTwice, 0);
    }
    RecordProperty("killPoints", static_cast<int>(points.size()) - 1);
    RecordProperty("sentTwice", sentTwice);
}

// "a worse score, never uploaded", online, is named AWorseScoreNeverUploadedOnline.
INSTANTIATE_TEST_SUITE_P(Starts, KillAtSync,
                         ::testing::Combine(::testing::ValuesIn(kStarts), ::testing::Values(Service::Offline, Service::Online)),
                         [](const auto& instance) {
                             std::string name;
                             bool wordStart = true;
                             for (const char* c = std::get<0>(instance.param).what; *c; ++c) {
                                 const auto byte = static_cast<unsigned char>(*c);
                                 if (!std::isalnum(byte)) {
                                     wordStart = true;
                                     continue;
                                 }
                                 name += wordStart ? static_cast<char>(std::toupper(byte)) : *c;
                                 wordStart = false;
                             }
                             return name + (std::get<1>(instance.param) == Service::Online ? "Online" : "Offline");
                         });

}  // namespace
}  // namespace ilavi::test
