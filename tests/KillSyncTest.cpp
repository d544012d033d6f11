// A game's end and a rename killed at every durable write. The real program plays an easy find
// game to its end (or renames the player) offline, preloaded with a shim that kills it with
// SIGKILL at the Nth fsync or fdatasync from the last press on, just before the call or just
// after it; a dry run first counts those calls. Each killed data folder then starts again,
// online, in the harness. Its best record, with the history of answers, must be the one from
// before or from after the game, never a mix; every record the device keeps must reach the
// stand-in with the player's name on the device, each one sent once; and no other record may
// appear.
#include <gtest/gtest.h>

#include <signal.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "modes/MissHistory.h"
#include "platform/db/rest/RestDatabase.h"
#include "platform/storage/Prefs.h"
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

// Runs the program over a copy of `seed` in `dir`; `kill` 0 counts the calls into syncs.txt.
std::unique_ptr<Program> runOffline(const fs::path& seed, const fs::path& dir, const Start& start, int kill, bool after,
                                    const std::string& deadUrl) {
    copyFolder(seed, dir);
    std::ofstream(dir / "play.script") << start.script(dir);
    std::vector<std::string> env = {"LD_PRELOAD=" ILAVI_KILL_SHIM, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                                    "ILAVI_SYNC_ARM=" + (dir / "armed.bmp").string()};
    if (kill > 0) {
        env.push_back("ILAVI_SYNC_KILL=" + std::to_string(kill));
        env.push_back(std::string("ILAVI_SYNC_AFTER=") + (after ? "1" : "0"));
    } else {
        env.push_back("ILAVI_SYNC_LOG=" + (dir / "syncs.txt").string());
    }
    return std::make_unique<Program>(std::vector<std::string>{"--headless", "--seed", "3", "--data-dir", dir.string(),
                                                              "--database-url", deadUrl, "--script",
                                                              (dir / "play.script").string()},
                                     env);
}

class KillAtSync : public ::testing::TestWithParam<Start> {};

TEST_P(KillAtSync, NothingTornLostOrSentTwice) {
    const Start& start = GetParam();
    TempDir root;
    StandInServer dead;
    dead.stop();  // the killed runs are offline
    json cloud = json::object();
    const fs::path seed = root.path() / "seed";
    {
        auto prefs = Prefs::open(seed.string());
        start.seed(*prefs, cloud);
    }
    const Best before = bestIn(*Prefs::open(seed.string()));

    // The dry run: what the game leaves, and how many syncs it takes from the last press on.
    auto dry = runOffline(seed, root.path() / "dry", start, 0, false, dead.url());
    ASSERT_EQ(dry->wait(), 0) << dry->errorsSoFar();
    const Best after = bestIn(*Prefs::open((root.path() / "dry").string()));
    std::istringstream lines(readAll(root.path() / "dry" / "syncs.txt"));
    int syncs = 0;
    for (std::string line; std::getline(lines, line);) ++syncs;

    struct Point {
        int sync;
        bool after;
        fs::path dir;
    };
    std::vector<Point> points{{0, false, root.path() / "dry"}};  // the run that was not killed
    for (int n = 1; n <= syncs; ++n)
        for (bool a : {false, true}) points.push_back({n, a, root.path() / ("kill" + std::to_string(n) + (a ? "a" : "b"))});
    for (std::size_t first = 1; first < points.size(); first += kAtOnce) {
        std::vector<std::pair<const Point*, std::unique_ptr<Program>>> running;
        for (std::size_t i = first; i < std::min(points.size(), first + kAtOnce); ++i)
            running.emplace_back(&points[i], runOffline(seed, points[i].dir, start, points[i].sync, points[i].after, dead.url()));
        // The last syncs, of the files closed as the program ends, may come one fewer: a run
        // that ends before its kill point is a run that was not killed.
        for (auto& [point, program] : running) {
            const int status = program->wait();
            const bool ended = status == 0 && point->sync >= syncs - 1;
            EXPECT_TRUE(status == 128 + SIGKILL || ended) << "sync " << point->sync << ": " << status << "\n"
                                                           << program->errorsSoFar();
        }
    }

    StandInServer server;
    int torn = 0, lost = 0, sentTwice = 0;
    for (const Point& point : points) {
        SCOPED_TRACE("killed " + std::string(point.after ? "after" : "before") + " sync " + std::to_string(point.sync));
        server.setTree(cloud);
        const auto sentBefore = server.requests().size();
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

        const auto requests = server.requests();
        for (const auto& title : kTitles) {
            const std::string key = game.prefs().getString("UserKey");
            const json kept = keptRecord(game.prefs(), title);
            int puts = 0;
            for (std::size_t i = sentBefore; i < requests.size(); ++i)
                puts += requests[i].method == "PUT" && requests[i].path == "/" + title + "/" + key;
            if (kept.is_null()) {
                EXPECT_EQ(puts, 0) << title << ": a record the device does not keep";
                continue;
            }
            if (server.valueAt(title + "/" + key) != kept) {
                ++lost;
                ADD_FAILURE() << title << " holds " << server.valueAt(title + "/" + key) << ", the device " << kept;
            }
            const bool changed = !cloud.contains(title) || !cloud[title].contains(key) || cloud[title][key] != kept;
            if (puts != (changed ? 1 : 0)) {
                sentTwice += puts > 1;
                ADD_FAILURE() << title << " was sent " << puts << " times";
            }
        }
        // The best the game kept is the record it keeps for the cloud.
        const json kept = keptRecord(game.prefs(), kTitle);
        if (best.score == 10 && !kept.is_null()) {
            EXPECT_EQ(kept["time"], std::stoi(best.time));
        }
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(sentTwice, 0);
    RecordProperty("killPoints", static_cast<int>(points.size()) - 1);
}

// "a worse score, never uploaded" is named AWorseScoreNeverUploaded.
INSTANTIATE_TEST_SUITE_P(Starts, KillAtSync, ::testing::ValuesIn(kStarts), [](const auto& instance) {
    std::string name;
    bool wordStart = true;
    for (const char* c = instance.param.what; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (!std::isalnum(byte)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(byte)) : *c;
        wordStart = false;
    }
    return name;
});

}  // namespace
}  // namespace ilavi::test
