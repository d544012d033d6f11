// The embedded database's own file: a broken one is moved aside and a fresh one used, a data
// folder that cannot hold a database makes requests fault instead of stopping the game, and a
// file made when other children were indexed orders as a fresh one.
#include "tests/DbTesting.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ilavi::test {
namespace {

TEST(DbLocal, AnUnreadableFileIsMovedAsideAndAFreshOneUsed) {
    TempDir dir;
    std::ofstream(dir.path() / "leaderboard.sqlite") << std::string(5000, '\x5a');
    MainThreadQueue queue;
    DbSettings settings;
    settings.dataDir = dir.path();
    auto db = openDatabase(settings, queue);

    auto write = db->getReference("cat/k/time").setValueAsync(12);
    ASSERT_TRUE(finish(queue, write));
    EXPECT_FALSE(write->isFaulted()) << write->error();
    auto read = db->getReference("cat").orderByChild("time").limitToFirst(1).getValueAsync();
    ASSERT_TRUE(finish(queue, read));
    EXPECT_EQ(read->result().child("k/time").value(), 12);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "leaderboard.sqlite.corrupt-1"));
}

TEST(DbLocal, ADataFolderThatCannotHoldTheFileFaultsRequests) {
    TempDir dir;
    std::ofstream(dir.path() / "file") << "a file where the data folder should be";
    MainThreadQueue queue;
    DbSettings settings;
    settings.dataDir = dir.path() / "file";
    auto db = openDatabase(settings, queue);
    for (auto task : {db->getReference("cat").getValueAsync(), db->getReference("cat/k").setValueAsync(1)}) {
        ASSERT_TRUE(finish(queue, task));
        EXPECT_TRUE(task->isFaulted());
        EXPECT_NE(task->error().find("local database"), std::string::npos) << task->error();
    }
}

// A file from a game that indexed "time" only, then one that indexes "score" too, then "time"
// only again while the scores change, then both once more: every read orders by the values
// the file holds at that moment.
TEST(DbLocal, AFileMadeWithOtherIndexedChildrenOrdersAsAFreshOne) {
    TempDir dir;
    MainThreadQueue queue;
    const auto open = [&](std::vector<std::string> indexOn) {
        DbSettings settings;
        settings.dataDir = dir.path();
        settings.indexOn = std::move(indexOn);
        return openDatabase(settings, queue);
    };
    const auto write = [&](Database& db, const std::string& path, const nlohmann::json& value) {
        auto task = db.getReference(path).setValueAsync(value);
        ASSERT_TRUE(finish(queue, task));
        ASSERT_FALSE(task->isFaulted()) << task->error();
    };
    const auto highest = [&](Database& db) {
        auto task = db.getReference("day").orderByChild("score").limitToLast(2).getValueAsync();
        EXPECT_TRUE(finish(queue, task));
        std::vector<std::string> keys;
        for (const auto& child : task->result().children()) keys.push_back(child.key());
        return keys;
    };
    const auto record = [](int score) { return nlohmann::json{{"username", "A"}, {"score", score}, {"time", 500}}; };
    {
        auto db = open({"time"});
        for (int i = 0; i < 4; ++i) write(*db, "day/-k" + std::to_string(i), record(i));
    }
    {
        auto db = open({"time", "score"});
        EXPECT_EQ(highest(*db), (std::vector<std::string>{"-k2", "-k3"}));
    }
    {
        auto db = open({"time"});
        write(*db, "day/-k0/score", 9);
        write(*db, "day/-k3", nullptr);
    }
    auto db = open({"score", "time"});
    EXPECT_EQ(highest(*db), (std::vector<std::string>{"-k2", "-k0"}));
    write(*db, "day/-k1/score", 10);
    EXPECT_EQ(highest(*db), (std::vector<std::string>{"-k0", "-k1"}));
}

}  // namespace
}  // namespace ilavi::test
