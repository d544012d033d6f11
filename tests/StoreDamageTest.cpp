// Every kind of damage a store meets between two runs or at the start of one, tried on each of
// the game's stores: the preferences, the outbox of results on their way to the leaderboard and
// the embedded leaderboard. Whatever it is, the game's store opens without a crash; the player's
// data is read, or left where it was for a later run, or kept aside byte for byte; and whenever
// it could not be read the store has a notice for the player.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/rest/RestDatabase.h"
#include "platform/storage/Prefs.h"
#include "tests/DbTesting.h"
#include "tests/support/FullDisk.h"
#include "tests/support/PlayerUser.h"

namespace ilavi::test {
namespace {

namespace fs = std::filesystem;

// How the store is opened: as ever, with a disk that takes no more bytes, or by the player user
// (PlayerUser.h), whom permissions bind.
enum class Opening { Plain, FullDisk, AsPlayer };

// Runs `job` in a child process opened as `how` says: what it returns, or nullopt when the
// child crashed.
std::optional<std::string> inChild(Opening how, const std::function<std::string()>& job) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::optional<FullDisk> full;
        if (how == Opening::FullDisk) full.emplace();
        if (how == Opening::AsPlayer && !becomePlayer()) _exit(3);
        const std::string said = job();
        full.reset();
        if (write(fds[1], said.data(), said.size()) != static_cast<ssize_t>(said.size())) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string said;
    char chunk[512];
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) said.append(chunk, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return said;
}

// Runs `job` in a child, which the job kills (dieNow) before it can close anything, as a
// killed run of the game: its store keeps its log and the log's index beside it.
void dieNow() { raise(SIGKILL); }
void killedRun(const std::function<void()>& job) {
    const pid_t child = fork();
    if (child == 0) {
        job();
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writing run ended by itself: " << status;
}

// What opening found: whether every value of the player's read, and the store's notice.
struct Opened {
    bool read = false;
    std::string notice;
};
std::string said(const Opened& o) { return (o.read ? "1" : "0") + o.notice; }
Opened heard(const std::string& s) { return {!s.empty() && s[0] == '1', s.empty() ? "" : s.substr(1)}; }

// A leaderboard address where nothing answers: what the outbox holds stays there.
const char* const kNowhere = "http://127.0.0.1:9/";

DbSettings settingsFor(const fs::path& dir, bool hosted) {
    DbSettings s;
    if (hosted) s.databaseUrl = kNowhere;
    s.dataDir = dir;
    s.connectTimeout = std::chrono::milliseconds(100);
    return s;
}

// Writes `count` records through a database of `dir`; each one is stored once its task is done.
// `thenDie`: the run is killed after the last one, its database still open.
void writeRecords(const fs::path& dir, bool hosted, int from, int count, bool thenDie = false) {
    MainThreadQueue queue;
    auto db = openDatabase(settingsFor(dir, hosted), queue);
    for (int i = from; i < from + count; ++i) {
        auto task = db->getReference("Bul: Plaka (Zor)/-p" + std::to_string(i)).setRawJsonValueAsync(
            R"({"username":"Zeynep","score":81,"time":)" + std::to_string(1000 + i) + "}");
        if (!finish(queue, task) || task->isFaulted()) ADD_FAILURE() << "record " << i << " was not stored";
    }
    if (thenDie) dieNow();
}

struct Store {
    const char* name;
    const char* file;
    // Stores the player's data: first in a run that ends well, then, unless `cleanly`, more of
    // it in a run that is killed.
    std::function<void(const fs::path& dir, bool cleanly)> fill;
    // Opens the store as the game does.
    std::function<Opened(const fs::path& dir, bool cleanly)> open;
};

const Store kStores[] = {
    {"preferences", "prefs.sqlite",
     [](const fs::path& dir, bool cleanly) {
         {
             auto prefs = Prefs::open(dir.string());
             prefs->setString("Username", "Zeynep");
             for (int i = 0; i < 60; ++i) prefs->setString("early" + std::to_string(i), std::string(80, 'a' + i % 26));
         }
         if (!cleanly) killedRun([&] {
             auto prefs = Prefs::open(dir.string());
             prefs->setString("Bul: Plaka (Zor)time", "012345");
             dieNow();
         });
     },
     [](const fs::path& dir, bool cleanly) {
         auto prefs = Prefs::open(dir.string());
         const bool read = prefs->getString("Username") == "Zeynep" && prefs->getString("early59").size() == 80 &&
                           (cleanly || prefs->getString("Bul: Plaka (Zor)time") == "012345");
         return Opened{read, prefs->openNotice()};
     }},
    {"outbox", "outbox.sqlite",
     [](const fs::path& dir, bool cleanly) {
         writeRecords(dir, true, 0, 3);
         if (!cleanly) killedRun([&] { writeRecords(dir, true, 3, 2, true); });
     },
     [](const fs::path& dir, bool cleanly) {
         MainThreadQueue queue;
         auto db = openDatabase(settingsFor(dir, true), queue);
         const auto& rest = dynamic_cast<const db::RestDatabase&>(*db);
         return Opened{rest.queuedWrites() == (cleanly ? 3u : 5u), db->storeNotice()};
     }},
    {"embedded leaderboard", "leaderboard.sqlite",
     [](const fs::path& dir, bool cleanly) {
         writeRecords(dir, false, 0, 3);
         if (!cleanly) killedRun([&] { writeRecords(dir, false, 3, 2, true); });
     },
     [](const fs::path& dir, bool cleanly) {
         MainThreadQueue queue;
         auto db = openDatabase(settingsFor(dir, false), queue);
         auto task = db->getReference("Bul: Plaka (Zor)").getValueAsync();
         const bool answered = finish(queue, task) && !task->isFaulted();
         return Opened{answered && task->result().children().size() == (cleanly ? 3u : 5u), db->storeNotice()};
     }},
};

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void cut(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }

struct Damage {
    const char* name;
    bool cleanly;  // the store as a run that ended well leaves it: no log beside it
    std::function<void(const fs::path& file)> apply;
    Opening opening = Opening::Plain;
    // Takes back what kept the store from being opened, where that was no damage to it.
    std::function<void(const fs::path& dir)> undo = {};
};

fs::path side(const fs::path& file, const char* suffix) { return file.string() + suffix; }

const Damage kDamages[] = {
    {"cut mid page", false, [](const fs::path& f) { cut(f, fs::file_size(f) / 2 + 123); }},
    {"cut to nothing, its log beside it", false, [](const fs::path& f) { cut(f, 0); }},
    {"cut to nothing", true, [](const fs::path& f) { cut(f, 0); }},
    {"header scribbled", false,
     [](const fs::path& f) {
         std::fstream out(f, std::ios::in | std::ios::out | std::ios::binary);
         out.write(std::string(100, 'x').data(), 100);
     }},
    {"the log alone", false,
     [](const fs::path& f) {
         fs::remove(f);
         fs::remove(side(f, "-shm"));
     }},
    // A killed run was writing a transaction it never finished: its first frame is half there.
    {"the log torn by a killed run", false,
     [](const fs::path& f) {
         const fs::path log = side(f, "-wal");
         const std::string frames = readAll(log);
         std::ofstream(log, std::ios::binary | std::ios::app) << frames.substr(32, 2000);
     }},
    {"a folder where the log goes", true, [](const fs::path& f) { fs::create_directory(side(f, "-wal")); },
     Opening::Plain, [](const fs::path& dir) {
         for (const auto& e : fs::directory_iterator(dir))
             if (e.is_directory()) fs::remove(e.path());
     }},
    {"a read-only folder", true, [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms(0555)); },
     Opening::AsPlayer, [](const fs::path& dir) { fs::permissions(dir, fs::perms(0755)); }},
    {"a store file that may not be written", true, [](const fs::path& f) { fs::permissions(f, fs::perms(0444)); },
     Opening::AsPlayer, [](const fs::path& dir) {
         for (const auto& e : fs::directory_iterator(dir)) fs::permissions(e.path(), fs::perms(0644));
     }},
    {"a full disk at the start", true, [](const fs::path&) {}, Opening::FullDisk, [](const fs::path&) {}},
};

// Files of the folder with their bytes, by name.
std::vector<std::pair<std::string, std::string>> filesIn(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.emplace_back(e.path().filename().string(), readAll(e.path()));
    return files;
}

TEST(StoreDamage, EveryStoreOpensAndKeepsThePlayersDataOrACopyAndSaysSo) {
    int lost = 0, untold = 0;
    for (const Store& store : kStores) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(store.name) + ", " + damage.name);
            TempDir root;
            const fs::path dir = root.path() / "data";
            fs::create_directories(dir);
            store.fill(dir, damage.cleanly);
            ASSERT_TRUE(handToPlayer(root.path(), dir));
            const fs::path file = dir / store.file;
            ASSERT_TRUE(fs::exists(file));
            ASSERT_EQ(fs::exists(side(file, "-wal")), !damage.cleanly);
            damage.apply(file);
            // What the damage left of the store, each file's bytes.
            std::vector<std::string> damaged;
            for (const char* suffix : {"", "-wal"})
                if (fs::is_regular_file(side(file, suffix))) damaged.push_back(readAll(side(file, suffix)));

            const auto opened = inChild(damage.opening, [&] { return said(store.open(dir, damage.cleanly)); });
            ASSERT_TRUE(opened) << "opening the store crashed";
            const Opened first = heard(*opened);

            // Not read: the bytes are still where they were (read again once what stood in the
            // way is gone) or beside them, byte for byte, under another name.
            bool kept = first.read;
            if (!kept && damage.undo) {
                damage.undo(dir);
                const auto again = inChild(Opening::Plain, [&] { return said(store.open(dir, damage.cleanly)); });
                kept = again && heard(*again).read;
            } else if (!kept) {
                const auto files = filesIn(dir);
                kept = std::all_of(damaged.begin(), damaged.end(), [&](const std::string& bytes) {
                    return std::any_of(files.begin(), files.end(), [&](const auto& f) {
                        return f.first.find("corrupt") != std::string::npos && f.second == bytes;
                    });
                });
            }
            if (!kept) {
                ++lost;
                ADD_FAILURE() << "the player's data is gone, and no copy of it is kept";
            }
            if (!first.read && first.notice.empty()) {
                ++untold;
                ADD_FAILURE() << "the player's data was not read, and the player is not told";
            }
        }
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(untold, 0);
}

}  // namespace
}  // namespace ilavi::test
