// Stored preferences: values survive a restart and a killed process; a damaged store never
// stops the game from starting.
#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "tests/support/FullDisk.h"

namespace fs = std::filesystem;

namespace ilavi {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    // Gives each test a folder of its own. mkdtemp writes the final name over the X's, so it needs
    // a buffer it can change, and the path is taken from that buffer afterwards.
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "ilavi-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        dir_ = (root_ / "data").string();  // not there yet: open() must create it
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so a failed
        // clean-up does not fail the test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path storeFile() const { return fs::path(dir_) / "prefs.sqlite"; }

    // Lists the damaged databases that were set aside, leaving out the -wal and -shm files SQLite
    // keeps beside a database, so one damaged store counts once. The data folder must exist, or
    // the iterator throws; the order of the result is unspecified.
    std::vector<fs::path> keptAside() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(e.path());
            }
        }
        return found;
    }

    // Reads the bytes unchanged. A file that cannot be opened reads as no bytes at all, without an
    // error.
    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeFile(const fs::path& p, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed by the end of this statement and
        // the next open sees all the bytes.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path root_;
    std::string dir_;
};

TEST_F(PrefsTest, ValuesSurviveReopen) {
    // The limits of the 32-bit range are included. A stored zero reads just like a missing key, so
    // that entry alone would not prove that it was kept.
    const std::vector<std::pair<std::string, int32_t>> ints = {
        {"Background", 3}, {"zero", 0}, {"negative", -1}, {"min", INT32_MIN}, {"max", INT32_MAX},
    };
    // Goes past 10000 bytes, more than a 4096-byte database page holds, so the value has to span
    // pages.
    std::string longText;
    while (longText.size() < 10000) longText += "İstanbul ş ğ ";
    // Quotes, comment marks and whole SQL statements, in keys as well as in values, must be stored
    // as plain data.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"Username", "Çağrı Öztürk"},
        {"letters", "ığüşöçİĞÜŞÖÇ"},
        {"emoji", "🗺️ 🇹🇷 😀"},
        {"long", longText},
        {"quotes", "\"çift\" 'tek' `ters` \\ ; --"},
        {"empty", ""},
        {"'; DROP TABLE prefs; --", "still here"},
        {"Rize\"); DELETE FROM prefs; --time", "012345"},
        {"", "empty key"},
    };
    {
        // This store is closed at the end of the block, so what is read below comes from the disk
        // and not from values still held in memory.
        auto prefs = Prefs::open(dir_);
        EXPECT_EQ(prefs->openNotice(), "");
        EXPECT_TRUE(prefs->persistent());
        for (const auto& [k, v] : ints) prefs->setInt(k, v);
        for (const auto& [k, v] : strings) prefs->setString(k, v);
    }
    auto prefs = Prefs::open(dir_);
    EXPECT_EQ(prefs->openNotice(), "");
    for (const auto& [k, v] : ints) EXPECT_EQ(prefs->getInt(k), v) << k;
    for (const auto& [k, v] : strings) {
        EXPECT_EQ(prefs->getString(k), v) << k;
        EXPECT_TRUE(prefs->hasKey(k)) << k;
    }
}

// Both stores follow the same rules; the disk one must still follow them after a restart.
TEST_F(PrefsTest, MissingKeysOverwritesAndKinds) {
    // What must hold after fill() has run, whichever store it ran on and whether its changes went
    // in singly or as a batch.
    auto check = [](const Prefs& p) {
        EXPECT_FALSE(p.hasKey("never"));
        EXPECT_EQ(p.getInt("never"), 0);
        EXPECT_EQ(p.getString("never"), "");
        EXPECT_EQ(p.getInt("overwritten"), 2);
        EXPECT_EQ(p.getInt("digits"), 0) << "a string is not read as a number";
        EXPECT_EQ(p.getString("number"), "") << "a number is not read as a string";
        EXPECT_EQ(p.getInt("changedKind"), 0);
        EXPECT_EQ(p.getString("changedKind"), "metin");
        EXPECT_FALSE(p.hasKey("deleted"));
        EXPECT_EQ(p.getInt("deleted"), 0);
    };
    // On the store one by one, or as one batch, whose later changes of a key win.
    auto fill = [](auto& p) {
        p.setInt("overwritten", 1);
        p.setInt("overwritten", 2);
        p.setString("digits", "012345");
        p.setInt("number", 7);
        p.setInt("changedKind", 5);
        p.setString("changedKind", "metin");
        p.setInt("deleted", 9);
        p.deleteKey("deleted");
        p.deleteKey("never");
    };

    auto memory = Prefs::openInMemory();
    EXPECT_FALSE(memory->persistent());
    fill(*memory);
    check(*memory);

    // The temporary store closes at the end of this statement, before the next line opens the same
    // folder.
    fill(*Prefs::open(dir_));
    auto reopened = Prefs::open(dir_);
    check(*reopened);

    Prefs::Batch batch;
    fill(batch);
    auto memoryBatch = Prefs::openInMemory();
    memoryBatch->commit(batch);
    check(*memoryBatch);
    // Clears away what the single writes left, which would otherwise satisfy the check without the
    // batch. The batch itself is committed a second time here, so a commit must leave its changes
    // in place.
    fs::remove_all(dir_);
    Prefs::open(dir_)->commit(batch);
    check(*Prefs::open(dir_));
}

// One way to spoil a store: apply gets the bytes of a good database file and returns those to put
// in its place.
struct Damage {
    const char* name;
    std::function<std::string(const std::string& goodStore)> apply;
    bool withLog;  // also leave a stray write-ahead log next to it
};

TEST_F(PrefsTest, DamagedStoreIsKeptAsideAndDefaultsUsed) {
    std::mt19937 rng(7);
    std::string noise(6000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    // An SQLite file starts with a 100-byte header, so 60 bytes cut into it and 100 keep just
    // that. The file is made of whole pages, so half its size plus 123 bytes ends inside a page.
    const std::vector<Damage> cases = {
        {"random bytes", [&](const std::string&) { return noise; }, true},
        {"a text file", [](const std::string&) { return std::string("Bu bir veritabanı değil.\n"); }, false},
        {"cut inside the header", [](const std::string& s) { return s.substr(0, 60); }, false},
        {"only the first page", [](const std::string& s) { return s.substr(0, 4096); }, false},
        {"cut mid page", [](const std::string& s) { return s.substr(0, s.size() / 2 + 123); }, false},
        {"last byte lost", [](const std::string& s) { return s.substr(0, s.size() - 1); }, false},
        {"header intact, rest zeroed", [](const std::string& s) { return s.substr(0, 100) + std::string(s.size() - 100, '\0'); }, false},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        // Also removes the copy set aside by the case before, so that exactly one is expected
        // below.
        fs::remove_all(dir_);
        {
            auto prefs = Prefs::open(dir_);
            // 150 values of 60 letters are 9000 bytes, more than two pages of 4096. A store that
            // fitted in one page would come through the first-page case undamaged.
            for (int i = 0; i < 150; ++i) prefs->setString("key" + std::to_string(i), std::string(60, 'a' + i % 26));
            prefs->setInt("Sound", 1);
        }
        // The store was closed by the block above, so its file is read and replaced with no
        // connection open on it.
        const std::string damaged = d.apply(readFile(storeFile()));
        writeFile(storeFile(), damaged);
        if (d.withLog) writeFile(storeFile().string() + "-wal", noise.substr(0, 1000));

        auto prefs = Prefs::open(dir_);
        EXPECT_NE(prefs->openNotice(), "");
        EXPECT_TRUE(prefs->persistent());
        EXPECT_FALSE(prefs->hasKey("Sound"));
        EXPECT_EQ(prefs->getInt("Sound"), 0);

        auto aside = keptAside();
        // Stops the test here if the count is wrong, since the first entry is used next.
        ASSERT_EQ(aside.size(), 1u);
        // The copy must match byte for byte: opening may move the damaged file but not repair or
        // write to it.
        EXPECT_EQ(readFile(aside[0]), damaged);
        if (d.withLog) {
            // The log has to move with its database and keep the matching name. Left behind, it
            // would lie next to the fresh store as if it belonged to that.
            EXPECT_TRUE(fs::exists(aside[0].string() + "-wal"));
        }

        // The fresh store works and the next start is a normal one.
        prefs->setInt("Sound", 1);
        prefs.reset();
        auto again = Prefs::open(dir_);
        EXPECT_EQ(again->openNotice(), "");
        EXPECT_EQ(again->getInt("Sound"), 1);
        // The second start finds a good store and sets nothing more aside.
        EXPECT_EQ(keptAside().size(), 1u);
    }
}

TEST_F(PrefsTest, EachDamagedStoreGetsItsOwnCopy) {
    fs::create_directories(dir_);
    // Both files are damaged under the same name, so the second copy needs a new name or it would
    // replace the first.
    for (const char* junk : {"ilk bozuk dosya", "ikinci bozuk dosya"}) {
        writeFile(storeFile(), junk);
        EXPECT_NE(Prefs::open(dir_)->openNotice(), "");
    }
    std::vector<std::string> copies;
    for (const fs::path& p : keptAside()) copies.push_back(readFile(p));
    // A folder is listed in no fixed order, so the copies are sorted before they are compared.
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{"ikinci bozuk dosya", "ilk bozuk dosya"}));
}

TEST_F(PrefsTest, StoreThatCannotBeOpenedLeavesFileAloneAndKeepsSessionValues) {
    // A plain file takes the folder's name, so the folder cannot be created. The store then works
    // from memory alone and must not clear the file out of its way.
    writeFile(root_ / "data", "a file where the data folder should be");
    auto prefs = Prefs::open(dir_);
    EXPECT_NE(prefs->openNotice(), "");
    EXPECT_FALSE(prefs->persistent());
    prefs->setString("Username", "Ali");
    EXPECT_EQ(prefs->getString("Username"), "Ali");
    EXPECT_EQ(readFile(root_ / "data"), "a file where the data folder should be");
}

// The disk fills: a write it refuses still holds for the session (unless it is worth nothing
// unless kept) and makes the store say so; once there is room again the store opens whole, as
// it was before the refused write.
TEST_F(PrefsTest, WritesAFullDiskRefusesHoldForTheSessionAndLeaveTheStoreWhole) {
    // The score and name here are what the same session reads after the refused write. After a
    // restart every case reads 9 and "Ece" again.
    struct Case {
        const char* what;
        std::function<void(Prefs&)> write;
        int score;  // what the session then reads
        const char* name;
    };
    const std::vector<Case> cases = {
        {"a number", [](Prefs& p) { p.setInt("score", 10); }, 10, "Ece"},
        {"a text", [](Prefs& p) { p.setString("name", "Ece Yılmaz"); }, 9, "Ece Yılmaz"},
        {"a removal", [](Prefs& p) { p.deleteKey("name"); }, 9, ""},
        {"a batch", [](Prefs& p) {
             Prefs::Batch b;
             b.setInt("score", 10);
             b.deleteKey("name");
             p.commit(b);
         }, 10, ""},
        {"a batch worth nothing unless kept", [](Prefs& p) {
             Prefs::Batch b;
             b.setInt("score", 10);
             b.setString("name", "Ece Yılmaz");
             // commitOrDrop refuses the batch as a whole and says so by its result, so the session
             // keeps its old values, where commit would have kept the new ones until the store
             // closes.
             EXPECT_FALSE(p.commitOrDrop(b));
         }, 9, "Ece"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        auto prefs = Prefs::open(dir_);
        prefs->setInt("score", 9);
        prefs->setString("name", "Ece");
        EXPECT_EQ(prefs->writeNotice(), "");
        {
            // The disk is full for as long as this object lives, so the block marks the time
            // without room.
            test::FullDisk full;
            c.write(*prefs);
            EXPECT_NE(prefs->writeNotice(), "");
            EXPECT_EQ(prefs->getInt("score"), c.score);
            EXPECT_EQ(prefs->getString("name"), c.name);
            // Closing later, with room again, might let the refused write through, and the values
            // checked below would no longer show the store as it was before it.
            prefs.reset();  // closed while the disk is still full
        }
        auto again = Prefs::open(dir_);
        EXPECT_EQ(again->openNotice(), "");
        EXPECT_EQ(again->writeNotice(), "");
        EXPECT_TRUE(keptAside().empty());
        EXPECT_EQ(again->getInt("score"), 9);
        EXPECT_EQ(again->getString("name"), "Ece");
    }
}

// A first start reads nothing from disk: the store is made by the first write. A disk that
// refuses it then only puts it off: once there is room, the next write makes it with every
// value of the session.
TEST_F(PrefsTest, AStoreIsMadeByItsFirstWriteEvenAfterTheDiskRefusedIt) {
    for (const bool fullAtFirst : {false, true}) {
        SCOPED_TRACE(fullAtFirst ? "the disk full at the first write" : "room at once");
        fs::remove_all(dir_);
        auto prefs = Prefs::open(dir_);
        EXPECT_EQ(prefs->openNotice(), "");
        EXPECT_TRUE(prefs->persistent());
        EXPECT_TRUE(fs::is_directory(dir_));
        // Opening makes the folder but not the database file.
        EXPECT_FALSE(fs::exists(storeFile()));
        {
            test::FullDisk full;
            // Both runs go through the same steps; making room at once turns this one into the
            // ordinary first write.
            if (!fullAtFirst) full.makeRoom();
            prefs->setInt("Sound", 1);
            EXPECT_EQ(prefs->writeNotice().empty(), !fullAtFirst);
        }
        EXPECT_EQ(fs::exists(storeFile()), !fullAtFirst);
        EXPECT_EQ(prefs->getInt("Sound"), 1);
        Prefs::Batch batch;
        batch.setString("Username", "Ece");
        // The batch holds only the name. When the first write was refused, this commit also has to
        // store the earlier Sound value, which until now lived in the session alone.
        prefs->commit(batch);
        prefs.reset();

        auto again = Prefs::open(dir_);
        EXPECT_EQ(again->openNotice(), "");
        EXPECT_TRUE(keptAside().empty());
        EXPECT_EQ(again->getInt("Sound"), 1);
        EXPECT_EQ(again->getString("Username"), "Ece");
    }
}

// A child writes values one after another and reports each write through a pipe once the
// call has returned. It is killed with SIGKILL, by itself after its last write or by the
// parent after some reports; every reported write must be found on the next start.
TEST_F(PrefsTest, ReportedWritesSurviveSigkill) {
    struct Case {
        int killAfter;  // reports the parent waits for before killing; 0: the child kills itself
        int writes;
    };
    // The first child writes 40 pairs and kills itself. The others have far more to write than
    // they should get done, so the kill lands while they are still writing.
    for (Case c : {Case{0, 40}, Case{1, 100000}, Case{30, 100000}}) {
        SCOPED_TRACE("killAfter " + std::to_string(c.killAfter));
        fs::remove_all(dir_);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child opens the store itself, after the fork, because an SQLite connection must not
        // be carried across one. It leaves by a signal or _exit, never by returning into the test
        // runner.
        if (child == 0) {
            close(fds[0]);
            auto prefs = Prefs::open(dir_);
            for (int i = 0; i < c.writes; ++i) {
                // Each index gets its own value: 0 gives -1000000 and 1 gives -992081. Even the
                // last, 99999, stays within 32 bits.
                prefs->setInt("n" + std::to_string(i), i * 7919 - 1000000);
                prefs->setString("s" + std::to_string(i), "kayıt " + std::to_string(i));
                // Reports only after both calls have returned, so a reported index promises both
                // values. So short a write to a pipe is not split, and the parent reads whole
                // numbers.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
            // SIGKILL cannot be caught and runs no destructors, so the store is never closed
            // properly. The exit below is reached only if the signal could not be sent.
            raise(SIGKILL);
            _exit(3);
        }
        // The parent must give up its own writing end, or the loop below would never see the end
        // of the pipe after the child dies.
        close(fds[1]);
        int reported = 0;
        int index = 0;
        // Reads on after the kill until the pipe is empty. Reports the child had already sent
        // count too, so there may be more of them than killAfter.
        while (read(fds[0], &index, sizeof index) == sizeof index) {
            ASSERT_EQ(index, reported);
            ++reported;
            if (reported == c.killAfter) kill(child, SIGKILL);
        }
        close(fds[0]);
        int status = 0;
        // Waits until the child is really gone before its store is opened again.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        if (c.killAfter == 0) {
            EXPECT_EQ(reported, c.writes);
        }
        ASSERT_GE(reported, c.killAfter);

        auto prefs = Prefs::open(dir_);
        EXPECT_EQ(prefs->openNotice(), "");
        // Checks only what was reported. The pair being written when the signal came may be there,
        // in part or not at all.
        for (int i = 0; i < reported; ++i) {
            ASSERT_EQ(prefs->getInt("n" + std::to_string(i)), i * 7919 - 1000000) << i;
            ASSERT_EQ(prefs->getString("s" + std::to_string(i)), "kayıt " + std::to_string(i)) << i;
        }
    }
}

}  // namespace
}  // namespace ilavi
