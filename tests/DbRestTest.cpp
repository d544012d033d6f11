// The hosted backend against the stand-in server: addresses and encoding, every kind of
// failure turning into a faulted read with a short reason and never the token, replies of
// odd shapes, and the outbox delivering writes made offline, across a restart too.
#include "platform/db/Sqlite.h"
#include "platform/db/rest/RestUrl.h"
#include "tests/DbTesting.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace ilavi::test {
namespace {

using json = nlohmann::json;
using Fault = StandInServer::Fault;
using namespace std::chrono_literals;

// Points a RestDatabase at a StandInServer on this machine and compares two views of each request:
// what the caller's task reports and what the server recorded. A write's task completes once the
// write is queued in outbox.sqlite, so delivery is checked separately, by polling the server or
// queuedWrites() while the main-thread queue is drained. Tests of offline writes stop the server
// before opening the database and start it again later. The first two tests need neither and call
// the address functions directly.
constexpr const char* kToken = "tok-SECRET-9f3a";

// A percent sign in a key is data, so "%20" inside a key must come out as "%2520"; leaving it
// alone would name a different node. Letters outside ASCII are encoded per UTF-8 byte: "Ş" is C5
// 9E and becomes "%C5%9E".
TEST(DbRestUrl, EncodesEachKeyExactlyOnce) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Bul: Şehir Adı (Kolay)", "Bul%3A%20%C5%9Eehir%20Ad%C4%B1%20%28Kolay%29"},
        {"Eliminasyon: Plaka", "Eliminasyon%3A%20Plaka"},
        {"a+b%20c", "a%2Bb%2520c"},
        {"-._~AZaz09", "-._~AZaz09"},
        {"?&=/#", "%3F%26%3D%2F%23"},
        {"\"time\"", "%22time%22"},
    };
    for (const auto& [text, encoded] : table) EXPECT_EQ(db::percentEncode(text), encoded) << text;

    // An empty path means the root. The base may end in a slash or not: here it does and in the
    // next check it doesn't, yet both addresses have exactly one slash after the host.
    EXPECT_EQ(db::nodeUrl("https://ilavi.example/", {}), "https://ilavi.example/.json");
    EXPECT_EQ(db::nodeUrl("https://ilavi.example", {"Bul: Plaka (Zor)", "-NkEy"}),
              "https://ilavi.example/Bul%3A%20Plaka%20%28Zor%29/-NkEy.json");
    // The value of orderBy is a JSON string, so its quotes belong to it and are encoded as %22,
    // while the number goes without quotes.
    EXPECT_EQ(db::withQuery("u.json", {{"orderBy", "\"time\""}, {"limitToFirst", "100"}}),
              "u.json?orderBy=%22time%22&limitToFirst=100");
}

TEST(DbRestUrl, AcceptsHttpsAndPlainHttpOnlyToThisMachine) {
    for (const char* good : {"https://ilavi.example", "https://ilavi.example/db/", "http://127.0.0.1:8080",
                             "http://localhost:1", "http://[::1]:9", "https://[2001:db8::1]/db", "https://xn--lav-vqa.example"}) {
        EXPECT_EQ(db::databaseUrlError(good), "") << good;
    }
    // A host that only looks like this machine's, or like none at all, is another machine's.
    for (const char* bad : {"http://ilavi.example", "ftp://ilavi.example", "file:///x", "https://",
                            "https://u:p@ilavi.example", "https://ilavi.example/?auth=x", "ilavi.example",
                            "http://127.0.0.1.ilavi.example", "http://[::1]example.com/", "http://[::1]:9x",
                            "http://localhost:", "http://localhost:80:90", "http://localhost\\.ilavi.example/",
                            "https://[ilavi.example]", "https://ilavi.example%2f", "https://:443"}) {
        EXPECT_NE(db::databaseUrlError(bad), "") << bad;
    }
}

// Keeps the order of children(), so comparing the result checks the ordering as well as the
// membership.
std::vector<std::string> keysOf(const DataSnapshot& s) {
    std::vector<std::string> keys;
    for (const auto& child : s.children()) keys.push_back(child.key());
    return keys;
}

class DbRest : public ::testing::Test {
protected:
    // The numbers depend on the failure cases below. The 16 KiB reply limit lies under the 64 KiB
    // oversized reply but over the 10,000 bytes of nested brackets, so the latter fails for its
    // depth and not its size. The 400 ms request timeout must stay well under the 3 s slow
    // replies.
    DbSettings settings() const {
        DbSettings s;
        s.databaseUrl = server_.url();
        s.authToken = kToken;
        s.dataDir = dir_.path();
        s.connectTimeout = 300ms;
        s.requestTimeout = 400ms;
        s.maxReplyBytes = 16 * 1024;
        s.retryFirst = 5ms;
        s.retryMax = 40ms;
        return s;
    }
    // The new database is opened before the assignment destroys the old one, so a test that opens
    // twice resets db_ first; otherwise two databases would briefly share one outbox file.
    void open(DbSettings s) { db_ = openDatabase(s, queue_); }
    void open() { open(settings()); }
    db::RestDatabase& rest() { return dynamic_cast<db::RestDatabase&>(*db_); }

    // Returns the task even when it never finished, since a function with a result can't use
    // ASSERT; the caller's checks then run on an incomplete task.
    std::shared_ptr<DbTask> await(std::shared_ptr<DbTask> task) {
        EXPECT_TRUE(finish(queue_, task)) << "the task never finished";
        return task;
    }
    // Gives up after drainUntil's default of ten seconds and returns false, so the caller has to
    // check the result.
    bool arrives(const std::string& path, const json& value) {
        return drainUntil(queue_, [&] { return server_.valueAt(path) == value; });
    }
    // Returns once the write is in the outbox, which says nothing about the server; it therefore
    // works while the server is stopped.
    void writeQueued(const std::string& path, const json& value) {
        auto task = await(db_->getReference(path).setValueAsync(value));
        EXPECT_FALSE(task->isFaulted()) << task->error();
    }

    // Members are destroyed in reverse order: the database goes first, while the queue, the server
    // and the folder it uses still exist.
    TempDir dir_;
    StandInServer server_;
    MainThreadQueue queue_;
    std::unique_ptr<Database> db_;
};

TEST_F(DbRest, EveryFailureFaultsTheReadWithAShortReason) {
    struct Case {
        const char* name;
        std::function<void(StandInServer&)> arrange;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"500", [](auto& s) { s.inject(Fault::error(500, "Internal server error")); }, "HTTP 500: Internal server error"},
        {"401", [](auto& s) { s.inject(Fault::error(401, "Permission denied")); }, "HTTP 401: Permission denied"},
        {"404", [](auto& s) { s.inject(Fault::error(404, "No such database")); }, "HTTP 404: No such database"},
        {"503", [](auto& s) { s.inject(Fault::error(503, "Service Unavailable")); }, "HTTP 503: Service Unavailable"},
        {"silent", [](auto& s) { s.inject(Fault::silent()); }, "timed out"},
        {"slow", [](auto& s) { s.inject(Fault::slow(3s)); }, "timed out"},
        {"malformed", [](auto& s) { s.inject(Fault::malformed()); }, "malformed reply"},
        {"truncated", [](auto& s) { s.inject(Fault::truncated()); }, "reply cut short"},
        {"oversized", [](auto& s) { s.inject(Fault::sized(64 * 1024)); }, "reply too large"},
        {"nested", [](auto& s) { s.inject(Fault::raw(std::string(5000, '[') + std::string(5000, ']'))); },
         "reply nested too deeply"},
        {"refused", [](auto& s) { s.stop(); }, "could not connect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.start();
        server_.clearFaults();
        // Runs after start() and clearFaults(), which would otherwise undo the stop() of the
        // "refused" case or the fault just injected.
        c.arrange(server_);
        open();
        // Both reads are issued before the first is awaited, so the injected fault has to cover
        // two requests. The plain and the ordered read must fail with the same words.
        for (auto task : {db_->getReference("Bul: Plaka (Kolay)").getValueAsync(),
                          db_->getReference("Bul: Plaka (Kolay)").orderByChild("time").limitToFirst(25).getValueAsync()}) {
            await(task);
            EXPECT_TRUE(task->isFaulted());
            EXPECT_EQ(task->error(), c.reason);
            // A faulted task still hands out a snapshot, one that reads as not existing.
            EXPECT_FALSE(task->result().exists());
        }
        db_.reset();
    }
}

TEST_F(DbRest, RequestsCarryTheQueryAndTheTokenButNoErrorShowsIt) {
    server_.setTree(json::parse(R"j({"Bul: Şehir Adı (Kolay)": {"k": {"time": 5}}})j"));
    open();
    await(db_->getReference("Bul: Şehir Adı (Kolay)").orderByChild("time").limitToFirst(100).getValueAsync());
    await(db_->getReference("Günün Turu 2026-12-30").orderByChild("score").limitToLast(100).getValueAsync());
    writeQueued("Bul: Şehir Adı (Kolay)/k/username", "Ayşe");
    ASSERT_TRUE(arrives("Bul: Şehir Adı (Kolay)/k/username", "Ayşe"));

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/Bul%3A%20%C5%9Eehir%20Ad%C4%B1%20%28Kolay%29.json?orderBy=%22time%22"
                                  "&limitToFirst=100&auth=" + std::string(kToken));
    EXPECT_EQ(requests[1].target, "/G%C3%BCn%C3%BCn%20Turu%202026-12-30.json?orderBy=%22score%22"
                                  "&limitToLast=100&auth=" + std::string(kToken));
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_EQ(requests[2].path, "/Bul: Şehir Adı (Kolay)/k/username");
    EXPECT_NE(requests[2].target.find("auth=" + std::string(kToken)), std::string::npos);
    EXPECT_EQ(requests[2].body, "\"Ayşe\"");

    // A service that echoes the request back in its error text still shows no token.
    server_.inject(Fault::error(401, std::string("Permission denied for auth=") + kToken));
    auto denied = await(db_->getReference("x").getValueAsync());
    ASSERT_TRUE(denied->isFaulted());
    EXPECT_EQ(denied->error().find(kToken), std::string::npos) << denied->error();
    EXPECT_NE(denied->error().find("Permission denied"), std::string::npos);
}

TEST_F(DbRest, RepliesOfOddShapesAreResultsNotFaults) {
    open();
    const auto read = [&](const std::string& body, bool ordered) {
        // Drops the reply set for the previous read, so that only this call's body is in force.
        server_.clearFaults();
        server_.inject(Fault::raw(body));
        const auto category = db_->getReference("c");
        auto task = await(ordered ? category.orderByChild("time").limitToFirst(2).getValueAsync() : category.getValueAsync());
        EXPECT_FALSE(task->isFaulted()) << body << ": " << task->error();
        return task->result();
    };
    // The service's member order means nothing: the device orders and cuts again.
    const auto scrambled = read(R"({"z":{"time":3},"y":{"time":1},"x":{"time":2}})", true);
    // By time the order is y (1), x (2), z (3), and the limit of two cuts off z although the reply
    // listed it first.
    EXPECT_EQ(keysOf(scrambled), (std::vector<std::string>{"y", "x"}));
    EXPECT_FALSE(scrambled.child("z").exists());

    // An array's indexes become keys and its null element is no child. Element 2 has time 1 and
    // element 0 has time 2, hence "2" before "0".
    EXPECT_EQ(keysOf(read(R"([{"time":2},null,{"time":1}])", true)), (std::vector<std::string>{"2", "0"}));
    EXPECT_EQ(read(R"([10,20])", false).child("1").value(), 20);
    // A plain value has no children to order or cut, so an ordered query returns it unchanged.
    EXPECT_EQ(read("42", true).value(), 42);
    EXPECT_FALSE(read("42", true).hasChildren());
    // A child without a time sorts before numbers, and the string "12" sorts after the number 9,
    // so the limit of two drops b.
    EXPECT_EQ(keysOf(read(R"({"a":{"score":3},"b":{"time":"12"},"c":{"time":9}})", true)),
              (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(read("null", true).exists());
}

TEST_F(DbRest, WriteMadeWhileTheServerIsDownArrivesWhenItReturns) {
    server_.stop();
    open();
    writeQueued("cat/key", json{{"username", "Deniz"}, {"score", 81}, {"time", 12345}});
    EXPECT_EQ(rest().queuedWrites(), 1u);
    server_.start();
    EXPECT_TRUE(arrives("cat/key", json{{"username", "Deniz"}, {"score", 81}, {"time", 12345}}));
    // The server can hold the value a moment before the outbox drops the entry, so the empty queue
    // needs its own wait.
    EXPECT_TRUE(drainUntil(queue_, [&] { return rest().queuedWrites() == 0; }));
}

TEST_F(DbRest, QueuedWritesAreSentAfterARestart) {
    server_.stop();
    open();
    writeQueued("cat/key", json{{"time", 1}});
    // Closing leaves the outbox file in the data folder; the next open() uses the same folder and
    // finds the write there.
    db_.reset();
    server_.start();
    open();  // opening starts the delivery of what was left
    EXPECT_TRUE(arrives("cat/key", json{{"time", 1}}));
}

TEST_F(DbRest, ALaterWriteToTheSamePathSupersedesTheQueuedOne) {
    server_.stop();
    open();
    writeQueued("cat/key", json{{"time", 900}});
    writeQueued("cat/other", json{{"time", 5}});
    writeQueued("cat/key", json{{"time", 300}});
    // Three writes leave two entries, because the time of 300 took the place of the 900 queued for
    // the same path. With the server down, neither could have been sent in between.
    EXPECT_EQ(rest().queuedWrites(), 2u);
    server_.start();
    ASSERT_TRUE(drainUntil(queue_, [&] { return rest().queuedWrites() == 0; }));
    EXPECT_EQ(server_.count("PUT", "/cat/key"), 1);
    EXPECT_EQ(server_.valueAt("cat/key/time"), 300);
    EXPECT_EQ(server_.valueAt("cat/other/time"), 5);
}

TEST_F(DbRest, WritesAreTriedAgainUntilAcceptedAndInOrderPerPath) {
    open();
    server_.inject(Fault::error(503, "Service Unavailable"), 2);
    server_.inject(Fault::silent(), 1);
    writeQueued("cat/key", json{{"time", 1}});
    writeQueued("cat/key/username", "Efe");  // lies inside the first: must not overtake it
    ASSERT_TRUE(drainUntil(queue_, [&] { return rest().queuedWrites() == 0; }));
    // Two 503 replies, one silence and one success make four. All three faults land on this path
    // because the write to its child is held back until the parent is through.
    EXPECT_EQ(server_.count("PUT", "/cat/key"), 4);
    // Had the username arrived first, the parent's PUT would have replaced the whole node and lost
    // it.
    EXPECT_EQ(server_.valueAt("cat/key"), (json{{"time", 1}, {"username", "Efe"}}));
}

// The refusal is kept with the write, beside a mark of the address and token it met: a run
// with the same ones sends nothing and answers as the service did; a mended token or another
// address tries it once more.
TEST_F(DbRest, AWriteRefusedForGoodIsKeptAndTriedAgainOnlyUnderAnotherConfiguration) {
    StandInServer moved;
    const struct {
        int status;
        bool newAddress;  // else a new token
    } cases[] = {{400, false}, {401, false}, {403, true}, {404, true}, {413, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        for (StandInServer* s : {&server_, &moved}) {
            s->clearFaults();
            s->setTree(nullptr);
        }
        server_.inject(Fault::error(c.status, "Permission denied").at("/cat/bad"));
        const int before = server_.count("PUT", "/cat/bad");
        open();
        writeQueued("cat/bad", json{{"time", 1}});
        writeQueued("cat/bad/username", "Efe");  // inside the refused write: must not wait for it
        writeQueued("cat/good", 2);
        ASSERT_TRUE(drainUntil(queue_, [&] { return rest().queuedWrites() == 1; }));
        // With 5 ms between tries, a refused write sent again would be sent many times here.
        drainUntil(queue_, [] { return false; }, 150ms);
        EXPECT_EQ(server_.count("PUT", "/cat/bad") - before, 1);
        EXPECT_EQ(rest().queuedWrites(), 1u) << "the refused write is kept";
        EXPECT_EQ(server_.valueAt("cat"), (json{{"bad", {{"username", "Efe"}}}, {"good", 2}}));

        // The next run, configured as this one, though the service would now take it.
        db_.reset();
        server_.clearFaults();
        open();
        auto same = await(db_->getReference("cat/bad").setRawJsonValueConfirmedAsync(R"({"time":1})"));
        EXPECT_TRUE(same->isRefused());
        EXPECT_EQ(same->refusedStatus(), c.status);
        EXPECT_EQ(same->error(), "HTTP " + std::to_string(c.status) + ": Permission denied");
        writeQueued("cat/other", 3);  // nor does it hold back a later write
        EXPECT_TRUE(arrives("cat/other", 3));
        EXPECT_EQ(server_.count("PUT", "/cat/bad") - before, 1);

        db_.reset();
        DbSettings mended = settings();
        if (c.newAddress) {
            mended.databaseUrl = moved.url();
        } else {
            mended.authToken = "tok-MENDED-1";
        }
        open(mended);
        StandInServer& now = c.newAddress ? moved : server_;
        EXPECT_TRUE(drainUntil(queue_, [&] { return now.valueAt("cat/bad/time") == 1; }));
        EXPECT_TRUE(drainUntil(queue_, [&] { return rest().queuedWrites() == 0; }));
        db_.reset();
        std::filesystem::remove(dir_.path() / "outbox.sqlite");
    }
}

TEST_F(DbRest, AConfirmedWriteFinishesWhenTheServiceTookItOrRefusedIt) {
    server_.stop();
    open();
    auto taken = db_->getReference("cat/a").setRawJsonValueConfirmedAsync(R"({"time":1})");
    drainUntil(queue_, [] { return false; }, 100ms);
    EXPECT_FALSE(taken->isCompleted()) << "finished before the service had it";
    server_.inject(Fault::error(403, "Permission denied").at("/cat/b"));
    auto refused = db_->getReference("cat/b").setRawJsonValueConfirmedAsync(R"({"time":2})");
    server_.start();
    ASSERT_TRUE(finish(queue_, taken));
    EXPECT_FALSE(taken->isFaulted()) << taken->error();
    ASSERT_TRUE(finish(queue_, refused));
    EXPECT_TRUE(refused->isRefused());
    EXPECT_EQ(refused->refusedStatus(), 403);
    EXPECT_EQ(refused->error(), "HTTP 403: Permission denied");
    // The refused text again in this run: refused at once, as the service said, nothing sent.
    server_.clearFaults();
    const int refusedPuts = server_.count("PUT", "/cat/b");
    auto refusedAgain = db_->getReference("cat/b").setRawJsonValueConfirmedAsync(R"({"time":2})");
    ASSERT_TRUE(finish(queue_, refusedAgain));
    EXPECT_EQ(refusedAgain->refusedStatus(), 403);
    EXPECT_EQ(server_.count("PUT", "/cat/b"), refusedPuts);
    // The same text again, already taken: done at once, nothing sent.
    const int puts = server_.count("PUT", "/cat/a");
    auto again = db_->getReference("cat/a").setRawJsonValueConfirmedAsync(R"({"time":1})");
    ASSERT_TRUE(finish(queue_, again));
    EXPECT_FALSE(again->isFaulted());
    EXPECT_EQ(server_.count("PUT", "/cat/a"), puts);
}

TEST_F(DbRest, AReadTellsTheServiceRefusingFromNoConnection) {
    open();
    server_.inject(Fault::error(403, "Permission denied"), 1);
    auto refused = await(db_->getReference("cat").getValueAsync());
    EXPECT_TRUE(refused->isRefused());
    EXPECT_EQ(refused->refusedStatus(), 403);
    server_.inject(Fault::malformed(), 1);
    auto unusable = await(db_->getReference("cat").getValueAsync());
    EXPECT_TRUE(unusable->isRefused());
    server_.stop();
    auto unreached = await(db_->getReference("cat").getValueAsync());
    EXPECT_TRUE(unreached->isFaulted());
    EXPECT_FALSE(unreached->isRefused());
}

TEST_F(DbRest, ADeliveredWriteTheOutboxCannotDropWaitsBeforeItIsSentAgain) {
    server_.stop();
    DbSettings s = settings();
    s.retryFirst = 50ms;
    s.retryMax = 200ms;
    open(s);
    writeQueued("cat/key", 1);
    // From here the disk is full: the outbox reads, but cannot drop what the service took.
    std::optional<FullDisk> full;
    // Must come after writeQueued, which needs room on the disk to store the write.
    full.emplace();
    server_.start();
    // Kept in a variable instead of asserted here, so the database is closed and the disk freed
    // before the test can return early.
    const bool arrived = arrives("cat/key", 1);
    drainUntil(queue_, [] { return false; }, 700ms);
    const int puts = server_.count("PUT", "/cat/key");
    db_.reset();
    full.reset();
    ASSERT_TRUE(arrived);
    // After the pauses (50, 100, 200, 200 ms...) a few tries in 700 ms, not thousands.
    EXPECT_GE(puts, 2);
    // With pauses starting at 50 ms, sends fall at about 0, 50, 150, 350 and 550 ms, which makes
    // five; the bounds leave room for timing.
    EXPECT_LE(puts, 7);
}

TEST_F(DbRest, AReadShowsThePlayersOwnWritesThatHaveNotArrived) {
    server_.setTree(json::parse(R"j({"cat": {"a": {"username": "Ada", "score": 8, "time": 5},
                                              "b": {"username": "Bora", "score": 9, "time": 9},
                                              "c": {"username": "Cem", "score": 6, "time": 12}}})j"));
    // The service takes its time over each write to this category: the reads overtake them.
    for (const char* path : {"/cat/me", "/cat/b", "/cat/c/username"}) server_.inject(Fault::slow(3s).at(path));
    open();
    writeQueued("cat/me", json{{"username", "Oyuncu"}, {"score", 10}, {"time", 7}});
    writeQueued("cat/b", nullptr);
    writeQueued("cat/c/username", "Can");
    auto top = await(db_->getReference("cat").orderByChild("time").limitToFirst(3).getValueAsync());
    ASSERT_FALSE(top->isFaulted()) << top->error();
    EXPECT_EQ(keysOf(top->result()), (std::vector<std::string>{"a", "me", "c"}));
    EXPECT_EQ(top->result().child("c").child("username").value(), "Can");
    // The highest scores are cut again from the end: the service's two (a, b) with the
    // player's writes laid over are a, me and a partial c without a score.
    auto highest = await(db_->getReference("cat").orderByChild("score").limitToLast(2).getValueAsync());
    EXPECT_EQ(keysOf(highest->result()), (std::vector<std::string>{"a", "me"}));
    auto own = await(db_->getReference("cat/me/time").getValueAsync());
    EXPECT_EQ(own->result().value(), 7);
    EXPECT_EQ(server_.valueAt("cat/me"), nullptr) << "the write was meant to be still under way";
}

TEST_F(DbRest, AReadAnsweredBeforeTheServiceTookAWriteStillShowsIt) {
    // The service answers the read from what it held before the write sent with it, and that
    // answer reaches the game only after the write was taken and left the outbox (our own
    // board does this: its writes wait for the disk, its reads do not).
    server_.setTree(json::parse(R"j({"cat": {"a": {"username": "Ada", "time": 5}}})j"));
    server_.inject(Fault::slow(50ms).on("PUT"), 1);
    server_.inject(Fault::late(250ms).on("GET"), 1);
    open();
    auto written = db_->getReference("cat/me").setValueAsync(json{{"username", "Oyuncu"}, {"time", 3}});
    auto read = db_->getReference("cat").orderByChild("time").getValueAsync();
    ASSERT_FALSE(await(read)->isFaulted()) << read->error();
    EXPECT_FALSE(await(written)->isFaulted()) << written->error();
    EXPECT_EQ(server_.valueAt("cat/me/time"), 3) << "the write was meant to be taken before the answer arrived";
    EXPECT_EQ(keysOf(read->result()), (std::vector<std::string>{"me", "a"}));
}

TEST_F(DbRest, AReadWaitsForTheWritesHandedOverBeforeItWhenTheDiskIsSlow) {
    server_.setTree(json::parse(R"j({"cat": {"a": {"username": "Ada", "time": 5}}})j"));
    server_.inject(Fault::slow(3s).on("PUT"));
    open();
    // Another holder of the outbox's write lock keeps the writes from reaching the disk for a
    // while, as a slow disk would; the service answers reads at once.
    auto other = db::Sqlite::open(dir_.path() / "outbox.sqlite", "", "");
    // Takes SQLite's write lock at once, which blocks other writers until COMMIT. The outbox was
    // opened first, so only the writes that follow are held up.
    other.exec("BEGIN IMMEDIATE");
    auto name = db_->getReference("names/me").setValueAsync("Oyuncu");
    auto written = db_->getReference("cat/me").setValueAsync(json{{"username", "Oyuncu"}, {"time", 3}});
    auto read = db_->getReference("cat").orderByChild("time").getValueAsync();
    drainUntil(queue_, [] { return false; }, 300ms);
    other.exec("COMMIT");
    for (const auto& task : {name, written}) EXPECT_FALSE(await(task)->isFaulted()) << task->error();
    ASSERT_FALSE(await(read)->isFaulted()) << read->error();
    // The PUTs are slow, so the server can't have supplied "me"; the read has to take it from
    // writes that were handed over earlier but were not yet on disk when it was issued.
    EXPECT_EQ(keysOf(read->result()), (std::vector<std::string>{"me", "a"}));
}

TEST_F(DbRest, AnUnreadableOutboxIsMovedAsideAndAFreshOneUsed) {
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // open() looks at it.
    std::ofstream(dir_.path() / "outbox.sqlite") << "this is not a database, just the wreck of one";
    open();
    ASSERT_NE(rest().movedAsideOutbox(), "");
    EXPECT_TRUE(std::filesystem::exists(rest().movedAsideOutbox()));
    writeQueued("cat/key", 7);
    EXPECT_TRUE(arrives("cat/key", 7));
}

TEST_F(DbRest, ClosingWhileARequestHangsEndsItAndRunsNothing) {
    DbSettings s = settings();
    s.requestTimeout = 60s;  // closing must not wait for it
    server_.inject(Fault::silent());
    open(s);
    bool ran = false;
    db_->getReference("cat").getValueAsync()->continueWith([&](DbTask&) { ran = true; });
    writeQueued("cat/key", 1);  // its delivery hangs as well
    // Makes sure that at least one request has reached the server, so that closing really
    // interrupts something.
    ASSERT_TRUE(drainUntil(queue_, [&] { return server_.requests().size() >= 1; }));
    db_.reset();
    // Would run the continuation if closing had left one in the queue.
    queue_.drain();
    EXPECT_FALSE(ran);
}

TEST_F(DbRest, AnAddressThatIsNotHttpsIsRefused) {
    DbSettings s = settings();
    s.databaseUrl = "http://ilavi.example";
    open(s);
    auto read = await(db_->getReference("cat").getValueAsync());
    // Unlike a write made offline, this one faults instead of waiting in the outbox, since the
    // address itself is refused.
    auto write = await(db_->getReference("cat/k").setValueAsync(1));
    EXPECT_TRUE(read->isFaulted());
    EXPECT_TRUE(write->isFaulted());
    EXPECT_NE(read->error().find("https"), std::string::npos);
    EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace ilavi::test
