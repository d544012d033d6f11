// The embedded database's own file: a broken one is moved aside and a fresh one used, and a
// data folder that cannot hold a database makes requests fault instead of stopping the game.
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

}  // namespace
}  // namespace ilavi::test
