// The board at scale: two instances on one PostgreSQL are one board, and a PostgreSQL
// restart in the middle of writes loses none that were acknowledged.
#include "tests/BoardTesting.h"
#include "tests/support/BoardServer.h"
#include "tests/support/PostgresCluster.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

namespace ilavi::test {
namespace {

// Starts board servers as programs of their own on a PostgreSQL database made for the test, then
// writes and reads records through their HTTP interface. The fixture brings the cluster up first
// and keeps the new database's address, which each server is given as its store, so servers
// started in one test work on the same rows. Record bodies are built as text, so a reply can be
// compared byte for byte with what was sent. One test crosses writes and reads between two
// servers; the other stops the database under a writing thread and then looks for each write that
// was answered with 200.
std::string record(int time) { return R"({"username":"Oyuncu","score":81,"time":)" + std::to_string(time) + "}"; }

class BoardPostgres : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so a machine without
        // PostgreSQL reports a skip, not a failure.
        if (!PostgresCluster::available()) GTEST_SKIP() << "no PostgreSQL 15 to start here";
        cluster_ = std::make_unique<PostgresCluster>();
        ASSERT_TRUE(cluster_->ok());
        url_ = cluster_->newDatabase();
        ASSERT_FALSE(url_.empty());
    }

    BoardServer instance() {
        // Zero means no write limit: the restart test sends up to 400 writes from one address as
        // fast as it can.
        return BoardServer({"--data-dir", dir_.path().string(), "--store", url_, "--writes-per-minute", "0"});
    }

    TempDir dir_;
    // Servers are locals of the test bodies, so they have stopped before the fixture destroys the
    // cluster they are connected to.
    std::unique_ptr<PostgresCluster> cluster_;
    std::string url_;
};

TEST_F(BoardPostgres, TwoInstancesAreOneBoard) {
    BoardServer a = instance();
    BoardServer b = instance();
    ASSERT_TRUE(a.ready() && b.ready()) << a.program().errorsSoFar() << b.program().errorsSoFar();
    const std::string alice = newSecret(), bob = newSecret();
    auto put = a.client()->Put("/Bul/-Na.json", {{"X-Ilavi-Secret", alice}}, record(300), "application/json");
    ASSERT_TRUE(put);
    ASSERT_EQ(put->status, 200);
    // Written second but with the smaller time, 200 against 300, so the listing below must put it
    // first through either server.
    put = b.client()->Put("/Bul/-Nb.json", {{"X-Ilavi-Secret", bob}}, record(200), "application/json");
    ASSERT_TRUE(put);
    ASSERT_EQ(put->status, 200);
    for (BoardServer* through : {&a, &b}) {
        auto top = through->client()->Get(R"(/Bul.json?orderBy=%22time%22&limitToFirst=100)");
        ASSERT_TRUE(top);
        EXPECT_EQ(top->body, R"({"-Nb":)" + record(200) + R"(,"-Na":)" + record(300) + "}");
    }
    // A key bound through one instance is bound through the other.
    auto taken = b.client()->Put("/Bul/-Na.json", {{"X-Ilavi-Secret", bob}}, record(1), "application/json");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 403);
}

TEST_F(BoardPostgres, ARestartUnderWritesLosesNothingAcknowledged) {
    BoardServer board = instance();
    ASSERT_TRUE(board.ready()) << board.program().errorsSoFar();
    // Filled by the writer thread without a lock; it is read only after the join.
    std::vector<int> acknowledged;
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread writer([&] {
        auto http = board.client();
        for (int i = 0; i < 400 && !stop; ++i) {
            auto put = http->Put("/Bul/-N" + std::to_string(i) + ".json", {{"X-Ilavi-Secret", newSecret()}}, record(i),
                                 "application/json");
            // Counts attempts, answered or not, so the waits on it still move on while the
            // database is down.
            ++sent;
            if (put && put->status == 200) acknowledged.push_back(i);
            ASSERT_TRUE(!put || put->status == 200 || put->status == 503) << put->status << put->body;
        }
    });
    while (sent < 50) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    cluster_->stop();  // as a crash leaves it: no checkpoint, the log only
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(cluster_->start());
    // Taken after the restart, so the next wait covers 50 further attempts. The bound of 400 ends
    // that wait if the writer has already run out of records.
    const int before = sent;
    while (sent < before + 50 && sent < 400) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    stop = true;
    writer.join();
    // Writes before the stop and after the start were acknowledged; those in between may be 503.
    ASSERT_GT(acknowledged.size(), 60u);
    auto http = board.client();
    for (int i : acknowledged) {
        auto back = http->Get("/Bul/-N" + std::to_string(i) + ".json");
        ASSERT_TRUE(back);
        // Each record's time is its own number, so a record stored under the wrong key would show
        // here too.
        EXPECT_EQ(back->body, record(i)) << i;
    }
}

}  // namespace
}  // namespace ilavi::test
