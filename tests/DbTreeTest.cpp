// The database's tree semantics, the same suite against the embedded backend and against
// the hosted one talking to the stand-in server: what a write leaves, what a read returns,
// how ordered queries order, which keys are refused, and how results reach the main thread.
#include "tests/DbTesting.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ilavi::test {
namespace {

using json = nlohmann::json;

// Runs every test body below once per backend type, through helpers that make the asynchronous
// interface read like a synchronous one. GoogleTest builds a new fixture for each test, so each
// starts with its own data folder, queue and opened database. A call on a reference returns a
// task; await() drains the queue on the test's own thread until that task completes, and put()
// then also waits on settle(), because the hosted backend completes a write as soon as it is
// queued. Tests that write without put() must call settle() themselves before relying on the
// stored result.
template <typename Backend>
class DbTree : public ::testing::Test {
protected:
    void SetUp() override { backend_.open(); }

    Database& db() { return *backend_.db; }
    DatabaseReference ref(std::string_view path) { return db().getReference(path); }

    // Waits for the task; a write also waits until the backend holds it.
    std::shared_ptr<DbTask> await(std::shared_ptr<DbTask> task) {
        // Only completion is awaited here; the settle() step belongs to put(). The check is an
        // EXPECT because ASSERT cannot be used in a function that returns a value, so after a
        // timeout the unfinished task is still handed back.
        EXPECT_TRUE(finish(backend_.queue, task)) << "the task never finished";
        return task;
    }
    // Returns void so that ASSERT can be used. A failed ASSERT leaves only this helper, and the
    // calling test carries on.
    void put(const DatabaseReference& at, std::string_view jsonText) {
        auto task = await(at.setRawJsonValueAsync(jsonText));
        ASSERT_FALSE(task->isFaulted()) << task->error();
        ASSERT_TRUE(backend_.settle());
    }
    void put(std::string_view path, std::string_view jsonText) { put(ref(path), jsonText); }
    DataSnapshot get(const DatabaseReference& at) {
        auto task = await(at.getValueAsync());
        EXPECT_FALSE(task->isFaulted()) << task->error();
        return task->result();
    }
    DataSnapshot get(std::string_view path) { return get(ref(path)); }
    // The order is taken from children(), since a json object sorts its members by key and value()
    // would therefore hide the order of the query.
    std::vector<std::string> orderedKeys(const Query& query) {
        auto task = await(query.getValueAsync());
        EXPECT_FALSE(task->isFaulted()) << task->error();
        std::vector<std::string> keys;
        for (const auto& child : task->result().children()) keys.push_back(child.key());
        return keys;
    }

    // The backend declares its database last, so it is destroyed first: before the queue it was
    // opened with, and before its data folder is removed.
    Backend backend_;
};

// Numbered, not named: ctest then shows each test with its backend's type, DbTree.Test<…Backend>.
using Backends = ::testing::Types<LocalBackend, RestBackend>;
TYPED_TEST_SUITE(DbTree, Backends);

TYPED_TEST(DbTree, WrittenRecordReadsBackWithItsChildren) {
    // The name holds escaped quotes, a backslash, Turkish letters and a character of four UTF-8
    // bytes, so a slip in escaping or encoding in either direction shows up in the comparisons
    // below.
    this->put("cat/k1", R"({"username":"Ali \"Usta\" \\ Çağrı 🐺","score":81,"time":12345})");

    const DataSnapshot category = this->get("cat");
    EXPECT_EQ(category.key(), "cat");
    EXPECT_EQ(category.value(), json::parse(R"({"k1":{"username":"Ali \"Usta\" \\ Çağrı 🐺","score":81,"time":12345}})"));
    ASSERT_EQ(category.childrenCount(), 1u);
    const DataSnapshot record = category.children().front();
    EXPECT_EQ(record.key(), "k1");
    EXPECT_EQ(record.child("time").value(), 12345);
    EXPECT_EQ(category.child("k1/username").value(), "Ali \"Usta\" \\ Çağrı 🐺");
    // Compared as parsed values, so spacing and member order in the raw text do not matter.
    EXPECT_EQ(json::parse(record.getRawJsonValue()), record.value());

    // The parent is missing too. The snapshot still carries the last part of the path as its key,
    // and reads as null instead of faulting.
    const DataSnapshot missing = this->get("cat/nobody/time");
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.key(), "time");
    EXPECT_EQ(missing.getRawJsonValue(), "null");
    EXPECT_FALSE(this->get("").child("elsewhere").exists());
}

TYPED_TEST(DbTree, WriteReplacesTheWholeNode) {
    this->put("cat/k", R"({"a":1,"b":{"c":2}})");
    this->put("cat/other", R"({"time":7})");
    this->put("cat/k", R"({"d":3})");
    EXPECT_EQ(this->get("cat/k").value(), json::parse(R"({"d":3})"));

    this->put("cat/k/d/e", "4");  // below what was a plain value
    EXPECT_EQ(this->get("cat/k").value(), json::parse(R"({"d":{"e":4}})"));

    this->put("cat/k", R"("plain")");  // a node with children becomes a plain value
    EXPECT_EQ(this->get("cat/k").value(), "plain");
    EXPECT_FALSE(this->get("cat/k/d").exists());
    // The sibling shows that replacing a node leaves the rest of its parent alone.
    EXPECT_EQ(this->get("cat/other/time").value(), 7);
}

TYPED_TEST(DbTree, NullRemovesAndParentsLeftEmptyVanish) {
    this->put("a/b/c", "1");
    this->put("a/x", "2");
    auto removed = this->await(this->ref("a/b/c").setValueAsync(nullptr));
    ASSERT_FALSE(removed->isFaulted());
    ASSERT_TRUE(this->backend_.settle());
    // "c" was the only child of "b", so removing it takes "b" along, while "a" stays because it
    // still holds "x".
    EXPECT_EQ(this->get("a").value(), json::parse(R"({"x":2})"));

    this->await(this->ref("a/x").removeValueAsync());
    ASSERT_TRUE(this->backend_.settle());
    EXPECT_FALSE(this->get("a").exists());
    EXPECT_FALSE(this->get("").exists());

    // Nulls and empty objects inside a value are not stored either.
    this->put("r", R"({"keep":1,"gone":null,"empty":{},"deep":{"inner":{}}})");
    // The pruning works upwards: "inner" is empty, which leaves "deep" empty, so both go and only
    // "keep" remains.
    EXPECT_EQ(this->get("r").value(), json::parse(R"({"keep":1})"));
    this->put("r", "{}");
    EXPECT_FALSE(this->get("r").exists());
}

TYPED_TEST(DbTree, PlainValuesOfEveryKindRoundTrip) {
    // 3.25 has an exact binary form, so it can be compared for equality, and the last number does
    // not fit in 32 bits.
    const std::vector<json> values = {"metin", 42, -7, 3.25, true, false, 1234567890123LL};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto at = this->ref("values").child(std::to_string(i) + "v");
        // Each task is awaited but settle() comes only after the loop, so the hosted backend may
        // have several writes queued at once.
        auto task = this->await(at.setValueAsync(values[i]));
        ASSERT_FALSE(task->isFaulted()) << task->error();
    }
    ASSERT_TRUE(this->backend_.settle());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(this->get("values").child(std::to_string(i) + "v").value(), values[i]) << values[i];
    }
}

TYPED_TEST(DbTree, PushKeysAreUniqueAndInCreationOrder) {
    const auto category = this->ref("Bul: Plaka (Zor)");
    std::vector<std::string> keys;
    // Made back to back, many of these keys are likely to fall within the same clock tick, so time
    // alone could not keep them apart or in order.
    for (int i = 0; i < 500; ++i) keys.push_back(category.push().key());

    std::set<std::string> unique(keys.begin(), keys.end());
    EXPECT_EQ(unique.size(), keys.size());
    // is_sorted accepts equal neighbours; together with the uniqueness check above it means
    // strictly ascending.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    for (const auto& key : keys) {
        ASSERT_EQ(key.size(), 20u);
        EXPECT_EQ(key.find_first_not_of(db::kPushDigits), std::string::npos) << key;
    }
    // A push sends nothing; the key is only used once a value is set under it.
    EXPECT_FALSE(this->get("Bul: Plaka (Zor)").exists());
    this->put(category.child(keys[3]), R"({"time":1})");
    EXPECT_EQ(this->get("Bul: Plaka (Zor)").children().front().key(), keys[3]);
}

TYPED_TEST(DbTree, OrderedQueryOrdersByTheChildThenByKey) {
    this->put("board", R"({
        "b": {"time": 20}, "a": {"time": 20}, "c": {"time": 5.5}, "d": {"time": -3},
        "s2": {"time": "9"}, "s1": {"time": "10"}, "o": {"time": {"x": 1}},
        "t": {"time": true}, "f": {"time": false},
        "m": {"score": 1}, "n1": {"time": null, "score": 2}, "leaf": 7 })");
    // "leaf", "m" and "n1" have no "time" (a null is not stored) and come first, by key. Then
    // false, true, the numbers -3, 5.5, 20, 20 with "a" before "b", then strings by character, so
    // "10" precedes "9", and last the object. A limit of 8 ends on "a" and leaves out "b", though
    // both have 20.
    const std::vector<std::string> all = {"leaf", "m", "n1", "f", "t", "d", "c", "a", "b", "s1", "s2", "o"};

    EXPECT_EQ(this->orderedKeys(this->ref("board").orderByChild("time")), all);
    EXPECT_EQ(this->orderedKeys(this->ref("board").orderByChild("time").limitToFirst(100)), all);
    // The limit falls inside a tie: the key decides which of the equal times comes in.
    EXPECT_EQ(this->orderedKeys(this->ref("board").orderByChild("time").limitToFirst(8)),
              std::vector<std::string>(all.begin(), all.begin() + 8));

    auto task = this->await(this->ref("board").orderByChild("time").limitToFirst(2).getValueAsync());
    EXPECT_EQ(task->result().key(), "board");
    EXPECT_EQ(task->result().value(), json::parse(R"({"leaf":7,"m":{"score":1}})"));

    // Any child can order, not only the indexed one.
    EXPECT_EQ(this->orderedKeys(this->ref("board").orderByChild("score").limitToFirst(3)),
              (std::vector<std::string>{"a", "b", "c"}));
    // Ordering a node that does not exist gives an empty result, not a fault.
    EXPECT_TRUE(this->orderedKeys(this->ref("nothing").orderByChild("time").limitToFirst(5)).empty());
}

// The last N come from the end of the same order, and are still delivered in it. The
// embedded backend indexes "score"; "rank" it orders by reading the node, so both ways count.
TYPED_TEST(DbTree, LastOfTheOrderAreTheHighestWithTiesAtTheLimitByKey) {
    for (const std::string child : {"score", "rank"}) {
        SCOPED_TRACE(child);
        const auto at = this->ref("last").child(child);
        json board = json::object();
        const std::vector<std::pair<std::string, json>> values = {
            {"-e", 10}, {"-a", 10}, {"-c", 10}, {"-b", 9}, {"-d", 7.5}, {"-f", "10"},
            {"-g", nullptr}, {"-h", true}, {"-i", 81}, {"-j", -3}};
        // The extra "time" keeps "-g" in existence: its null is dropped, and a record with nothing
        // else would vanish.
        for (const auto& [key, value] : values) board[key] = {{child, value}, {"time", 100}};
        board["-k"] = {{"time", 1}};
        this->put(at, board.dump());

        // Numbers ascending, then strings; the three tens tie at the limit and the keys decide.
        EXPECT_EQ(this->orderedKeys(at.orderByChild(child).limitToLast(3)), (std::vector<std::string>{"-e", "-i", "-f"}));
        EXPECT_EQ(this->orderedKeys(at.orderByChild(child).limitToLast(5)),
                  (std::vector<std::string>{"-a", "-c", "-e", "-i", "-f"}));
        const std::vector<std::string> all = {"-g", "-k", "-h", "-j", "-d", "-b", "-a", "-c", "-e", "-i", "-f"};
        EXPECT_EQ(this->orderedKeys(at.orderByChild(child).limitToLast(100)), all);
        // A limit equal to the number of records is the boundary at which nothing may be cut.
        EXPECT_EQ(this->orderedKeys(at.orderByChild(child).limitToLast(all.size())), all);

        // The last of a node that changed since: a new top, a record gone, one lowered.
        this->put(at.child("-m"), json{{child, 99}}.dump());
        this->await(at.child("-i").removeValueAsync());
        // Writes only the child's value, turning "-f" from a string at the very end into the
        // number 0. With "-i" gone and "-m" at 99, the order now ends -c, -e, -m.
        this->put(at.child("-f").child(child), "0");
        ASSERT_TRUE(this->backend_.settle());
        EXPECT_EQ(this->orderedKeys(at.orderByChild(child).limitToLast(3)), (std::vector<std::string>{"-c", "-e", "-m"}));
    }
    EXPECT_TRUE(this->orderedKeys(this->ref("nothing").orderByChild("score").limitToLast(5)).empty());
}

TYPED_TEST(DbTree, OrderedQueryFollowsLaterWrites) {
    // The times run from 100 for p0 down to 95 for p5.
    for (int i = 0; i < 6; ++i) this->put("lb/p" + std::to_string(i), json{{"time", 100 - i}}.dump());
    // The write lands below the record, so the order has to follow changes to the child itself and
    // not just whole records. Once p4 is gone too, what remains is p3 (97), p2 (98), p1 (99), p0
    // (100), p5 (500).
    this->put("lb/p5/time", "500");  // the fastest becomes the slowest
    this->await(this->ref("lb/p4").removeValueAsync());
    ASSERT_TRUE(this->backend_.settle());
    EXPECT_EQ(this->orderedKeys(this->ref("lb").orderByChild("time").limitToFirst(3)),
              (std::vector<std::string>{"p3", "p2", "p1"}));
    // Replacing the whole record drops its "time", which moves p0 from behind p1 to the front.
    this->put("lb/p0", R"({"username":"no time yet"})");
    EXPECT_EQ(this->orderedKeys(this->ref("lb").orderByChild("time").limitToFirst(2)),
              (std::vector<std::string>{"p0", "p3"}));
}

TYPED_TEST(DbTree, KeysWithSpacesColonsAndTurkishLettersAreKeptExactly) {
    const std::vector<std::string> titles = {"Bul: Şehir Adı (Kolay)", "Eliminasyon: Plaka", "İğdır ve Muş",
                                             "50% + ~ ? & = ' \" \\ ,"};
    for (const auto& title : titles) {
        this->put(this->ref("").child(title).child("-Nkey"), R"({"time":1})");
    }
    const DataSnapshot root = this->get("");
    // An equal count shows that no title was split into levels or merged with another.
    ASSERT_EQ(root.childrenCount(), titles.size());
    for (const auto& title : titles) {
        EXPECT_TRUE(root.child(title).child("-Nkey").exists()) << title;
        EXPECT_EQ(this->orderedKeys(this->ref(title).orderByChild("time").limitToFirst(1)),
                  std::vector<std::string>{"-Nkey"});
    }
    // Several levels in one child() call are the same as one call per level.
    this->put(this->ref("x").child("y/z"), "5");
    EXPECT_EQ(this->get(this->ref("x").child("y").child("z")).value(), 5);
    // Leading, trailing and doubled slashes add no levels.
    EXPECT_EQ(this->ref("x").child("/y//z/"), this->ref("x/y/z"));
}

TYPED_TEST(DbTree, BadKeysAndValuesFaultTheTask) {
    // The key of 769 bytes is one over the longest accepted, which is written successfully further
    // down.
    const std::vector<std::string> badKeys = {"a.b", "a$b", "a#b", "a[b", "a]b", "tab\tkey", "del\x7f",
                                              std::string(769, 'k'), "bad\xff" "utf8", ".."};
    for (const auto& key : badKeys) {
        const DatabaseReference at = this->ref("cat").child(key);
        // The same key is refused wherever it can appear: in the path of a write or a read, as the
        // child to order by, and inside a written value. The refusal arrives as a faulted task.
        EXPECT_TRUE(this->await(at.setValueAsync(1))->isFaulted()) << key;
        EXPECT_TRUE(this->await(at.getValueAsync())->isFaulted()) << key;
        EXPECT_TRUE(this->await(this->ref("cat").orderByChild(key).getValueAsync())->isFaulted()) << key;
        EXPECT_TRUE(this->await(this->ref("cat").setValueAsync(json{{key, 1}}))->isFaulted()) << key;
    }
    // Cut short, empty, followed by extra text, and holding a byte pair that is not valid UTF-8.
    const std::vector<std::string> badJson = {"{", "", R"({"a":1} trailing)", "{\"a\":\"\xc3\x28\"}"};
    for (const auto& text : badJson) {
        EXPECT_TRUE(this->await(this->ref("cat").setRawJsonValueAsync(text))->isFaulted()) << text;
    }
    // The first two bytes of a three-byte UTF-8 character, this time in a value that never passes
    // through the JSON parser.
    EXPECT_TRUE(this->await(this->ref("cat").setValueAsync(std::string("\xe2\x82")))->isFaulted());
    EXPECT_TRUE(this->await(this->ref("cat").orderByChild("time").limitToFirst(0).getValueAsync())->isFaulted());
    EXPECT_TRUE(this->await(this->ref("cat").orderByChild("score").limitToLast(0).getValueAsync())->isFaulted());
    EXPECT_TRUE(
        this->await(this->ref("cat").orderByChild("score").limitToFirst(5).limitToLast(5).getValueAsync())->isFaulted());

    DatabaseReference deep = this->ref("");
    // Depth counts the path and the value together. A plain value 31 levels down is accepted,
    // while {"e":1} at the same place reaches level 32 and is refused, as is reading that level.
    for (int i = 0; i < 31; ++i) deep = deep.child("d");
    EXPECT_FALSE(this->await(deep.setValueAsync(1))->isFaulted());
    EXPECT_TRUE(this->await(deep.setValueAsync(json{{"e", 1}}))->isFaulted());
    EXPECT_TRUE(this->await(deep.child("e").getValueAsync())->isFaulted());

    const std::string longest(768, 'k');
    this->put(this->ref("cat").child(longest), "1");
    EXPECT_EQ(this->get("cat").child(longest).value(), 1);
    // Looking up a forbidden key in a snapshot already read finds nothing, and no task is involved
    // that could fault.
    EXPECT_FALSE(this->get("cat").child("a.b").exists());
}

TYPED_TEST(DbTree, ContinuationsRunOnlyFromTheQueue) {
    int ran = 0;
    auto task = this->ref("q").setValueAsync(1);
    task->continueWith([&](DbTask& done) {
        EXPECT_TRUE(done.isCompleted());
        ++ran;
    });
    // Nothing has drained the queue yet, so the count must still be zero even if the write is
    // already done. A plain int is enough, since the continuation runs on this thread inside
    // drain().
    EXPECT_EQ(ran, 0);
    ASSERT_TRUE(drainUntil(this->backend_.queue, [&] { return ran == 1; }));

    // Added after the task finished: still not inside the call, but at the next drain.
    std::vector<int> order;
    task->continueWith([&](DbTask&) { order.push_back(1); });
    task->continueWith([&](DbTask&) { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    // One drain runs both, in the order they were added.
    this->backend_.queue.drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    // A faulted task takes the same way.
    bool faultSeen = false;
    auto bad = this->ref("a.b").getValueAsync();
    bad->continueWith([&](DbTask& done) { faultSeen = done.isFaulted(); });
    EXPECT_FALSE(faultSeen);
    ASSERT_TRUE(drainUntil(this->backend_.queue, [&] { return faultSeen; }));
    EXPECT_FALSE(bad->error().empty());
}

TYPED_TEST(DbTree, DataOutlivesTheDatabaseAndLeftoversFailSafely) {
    this->put("keep/k", R"({"time":3})");
    const DatabaseReference stale = this->ref("keep/k");
    bool ran = false;
    // The read is started but the queue is not drained, so the database goes away before its
    // result can be delivered.
    this->ref("keep").getValueAsync()->continueWith([&](DbTask&) { ran = true; });
    this->backend_.db.reset();
    for (int i = 0; i < 20; ++i) this->backend_.queue.drain();
    EXPECT_FALSE(ran);  // results that had not reached the main thread are dropped

    // With the database gone, the task is already complete and faulted when the call returns; no
    // drain is needed to learn that.
    auto late = stale.getValueAsync();
    EXPECT_TRUE(late->isCompleted());
    EXPECT_TRUE(late->isFaulted());
    // Making a key needs no open database.
    EXPECT_EQ(stale.push().key().size(), 20u);

    // Only the database object was replaced. The folder, and for the hosted backend the server,
    // live on in the fixture, so the record settled at the start is found again.
    this->backend_.open();
    EXPECT_EQ(this->get("keep/k/time").value(), 3);
}

}  // namespace
}  // namespace ilavi::test
