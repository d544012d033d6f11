// The board's protocol and rules against each store: the leaderboard's requests answered as
// the hosted database answers them, every other request refused with its error and nothing
// written, the secret binding a player key at its first write, and the rate limits.
#include "tests/BoardTesting.h"

#include "server/RateLimiter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>
#include <tuple>

namespace ilavi::test {
namespace {

using board::BoardReply;
using json = nlohmann::json;

// Hands requests straight to a board object, with no HTTP server between, and checks the status,
// the body and what the store then holds. The fixture opens a new store for each test and runs
// every parametrised test once for each kind that storeKinds() names. Its own board has no write
// limit; the test of the limits puts a second, limited board on the same store and uses the first
// to look at the outcome. The sliding window itself is tested at the end, on a clock the test
// moves by hand.
constexpr const char* kCategory = "/Bul%3A%20%C5%9Eehir%20Ad%C4%B1%20%28Kolay%29";
// The quotes around the order are left bare here, while other requests write them as %22; the
// board takes both. 100 is the largest limit it accepts: 101 is among the refused cases.
constexpr const char* kTop = "/Bul%3A%20%C5%9Eehir%20Ad%C4%B1%20%28Kolay%29.json?orderBy=\"time\"&limitToFirst=100";

// The order of the fields matters: the board refuses a record whose fields are not username,
// score, time in that order. A plain json object would sort them by name and put score first,
// hence ordered_json.
std::string record(std::string_view name, int score, long long time) {
    return nlohmann::ordered_json{{"username", name}, {"score", score}, {"time", time}}.dump();
}

// The key goes into the path as it is, so a caller passes one that needs no escaping, or one
// already escaped.
std::string recordPath(std::string_view key) { return std::string(kCategory) + "/" + std::string(key) + ".json"; }

class BoardProtocol : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The board works on the opened store by reference, so the store is opened first and has
        // to outlive it. The members are declared in the same order, which destroys the board
        // before the store it uses.
        store_ = makeStore(GetParam());
        db_ = store_->open();
        // Zero turns the write limit off, so tests may write as often as they need to.
        board_ = std::make_unique<board::Board>(*db_, 0);
    }

    BoardReply send(board::BoardRequest request) { return board_->handle(request); }
    BoardReply put(std::string_view key, const std::string& body, const std::string& secret) {
        return send(boardRequest("PUT", recordPath(key), body, secret));
    }
    std::string top() { return send(boardRequest("GET", kTop)).body; }

    std::unique_ptr<StoreUnderTest> store_;
    std::unique_ptr<board::Store> db_;
    std::unique_ptr<board::Board> board_;
    // googletest builds a new fixture for each test, so these two players have new secrets every
    // time and no key is bound to them beforehand.
    const std::string alice_ = newSecret(), bob_ = newSecret();
};

TEST_P(BoardProtocol, ListsRecordsByTimeThenKeyAndReadsOne) {
    // A category without records answers null, not an empty object.
    EXPECT_EQ(top(), "null");
    ASSERT_EQ(put("-Nb", record("Bora", 10, 500), bob_).status, 200);
    // -Na arrives after -Nb with the same time, 500, so only the key can put it first. The reply
    // to a write is the record itself.
    ASSERT_EQ(put("-Na", record("Ayşe", 10, 500), alice_).body, record("Ayşe", 10, 500));
    ASSERT_EQ(put("-Nc", record("Cem", 81, 120), newSecret()).status, 200);
    // 120 comes first; the two at 500 follow by key, -Na before -Nb. The comparison is on text,
    // since a parsed json object would lose the order.
    EXPECT_EQ(top(), R"({"-Nc":{"username":"Cem","score":81,"time":120},"-Na":{"username":"Ayşe","score":10,)"
                     R"("time":500},"-Nb":{"username":"Bora","score":10,"time":500}})");
    auto two = send(boardRequest("GET", std::string(kCategory) + ".json?orderBy=%22time%22&limitToFirst=2"));
    EXPECT_EQ(json::parse(two.body).size(), 2u) << two.body;
    EXPECT_EQ(send(boardRequest("GET", recordPath("-Na"))).body, record("Ayşe", 10, 500));
    EXPECT_EQ(send(boardRequest("GET", recordPath("-Nz"))).body, "null");
    // kTop already has a query, so the extra parameter joins it with an ampersand.
    EXPECT_EQ(send(boardRequest("GET", std::string(kTop) + "&print=silent")).status, 204);
}

TEST_P(BoardProtocol, ListsTheHighestScoresLastWithTiesAtTheLimitByKey) {
    const auto highest = [&](int n) {
        return send(boardRequest("GET", std::string(kCategory) + ".json?orderBy=%22score%22&limitToLast=" +
                                            std::to_string(n)));
    };
    EXPECT_EQ(highest(100).body, "null");
    // Stored in neither key nor score order, and with times that would sort them differently, so a
    // listing by arrival or by time would fail the checks below.
    const std::vector<std::tuple<const char*, int, long long>> records = {
        {"-Nd", 7, 100}, {"-Nb", 10, 900}, {"-Nf", 0, 50}, {"-Na", 10, 300}, {"-Nc", 10, 600}, {"-Ne", 9, 10}};
    for (const auto& [key, score, time] : records) ASSERT_EQ(put(key, record(key, score, time), newSecret()).status, 200);
    // In the order, lowest first; the time plays no part, and the three tens tie at the limit.
    const auto keysOf = [](const BoardReply& reply) {
        // An ordered_json keeps the keys as the reply lists them; a plain json object would sort
        // them and hide a wrong order.
        const auto listed = nlohmann::ordered_json::parse(reply.body);
        std::vector<std::string> keys;
        for (const auto& [key, value] : listed.items()) keys.push_back(key);
        return keys;
    };
    // Three records have 10 and only two fit. Ties are ordered by key and the limit keeps the end
    // of the list, so -Na is the one dropped.
    EXPECT_EQ(keysOf(highest(2)), (std::vector<std::string>{"-Nb", "-Nc"}));
    // All three tens fit now, and the next score down, 9 from -Ne, takes the first place of the
    // four.
    EXPECT_EQ(keysOf(highest(4)), (std::vector<std::string>{"-Ne", "-Na", "-Nb", "-Nc"}));
    EXPECT_EQ(keysOf(highest(100)), (std::vector<std::string>{"-Nf", "-Nd", "-Ne", "-Na", "-Nb", "-Nc"}));
    EXPECT_EQ(highest(1).body, R"({"-Nc":{"username":"-Nc","score":10,"time":600}})");
    // Another category's records are not among them.
    ASSERT_EQ(send(boardRequest("PUT", "/Eliminasyon%3A%20Plaka/-Nz.json", record("Z", 81, 1), newSecret())).status, 200);
    // The record just written has 81, above every score here, so it would be the answer if
    // categories were mixed.
    EXPECT_EQ(keysOf(highest(1)), (std::vector<std::string>{"-Nc"}));
}

// A store an older board left, without the index the highest scores are read by, gets it at
// start and keeps its records.
TEST_P(BoardProtocol, AnOlderStoreGetsTheScoreIndexAtStart) {
    ASSERT_EQ(put("-Na", record("Ayşe", 10, 500), alice_).status, 200);
    ASSERT_EQ(put("-Nb", record("Bora", 4, 200), bob_).status, 200);
    // The board goes before the store it refers to, and both are closed before the index is
    // dropped behind them.
    board_.reset();
    db_.reset();
    // For PostgreSQL the schema version is set back as well, so that the store looks in both
    // respects like one from before the index.
    store_->execute(GetParam() == "postgresql" ? "DROP INDEX records_by_score; UPDATE board_schema SET version = 1"
                                               : "DROP INDEX records_by_score");
    const auto has = [&] {
        const auto names = store_->recordIndexes();
        return std::find(names.begin(), names.end(), "records_by_score") != names.end();
    };
    // Makes sure the index is really gone; without this the check after the reopening could pass
    // with nothing done.
    ASSERT_FALSE(has());
    db_ = store_->open();
    board_ = std::make_unique<board::Board>(*db_, 0);
    EXPECT_TRUE(has());
    // Of the scores 10 and 4 the higher is returned, so the old records are still there and can be
    // read in score order.
    EXPECT_EQ(send(boardRequest("GET", std::string(kCategory) + ".json?orderBy=%22score%22&limitToLast=1")).body,
              R"({"-Na":)" + record("Ayşe", 10, 500) + "}");
}

TEST_P(BoardProtocol, RefusesAnythingElseAndWritesNothing) {
    // Binds -Na to Alice, so Bob's secret is a wrong one for it in the cases below, while -Nx
    // stays unbound.
    ASSERT_EQ(put("-Na", record("Ayşe", 10, 500), alice_).status, 200);
    const std::string before = top();
    // A valid record with a time of 1, ahead of the stored 500: if a refused write landed in this
    // category, the final listing would change.
    const std::string good = record("Eve", 10, 1);
    struct Case {
        const char* method;
        std::string path;
        std::string body;
        std::optional<std::string> secret;
        int status;
        std::string error;  // part of the error text; "" checks the status only
    };
    const std::string cat = kCategory;
    // The cases run in turn on one board. A missing or malformed secret gets 401, a well-formed
    // one that is not the owner's 403; a write aimed anywhere but at a whole record gets 401 even
    // from the owner. Values sit just outside their ranges: scores -1 and 82 around 0 to 81,
    // limits 0 and 101 around 1 to 100, and names of 17 UTF-16 units, one over the 16 allowed, as
    // 17 letters or as eight emoji and an x (8 * 2 + 1).
    const std::vector<Case> cases = {
        // Who may write.
        {"PUT", recordPath("-Na"), good, std::nullopt, 401, "Permission denied"},
        {"PUT", recordPath("-Na"), good, "not-a-secret", 401, "Permission denied"},
        {"PUT", recordPath("-Na"), good, bob_, 403, "Permission denied"},
        {"PATCH", recordPath("-Na"), R"({"username":"Eve"})", bob_, 403, "Permission denied"},
        {"DELETE", recordPath("-Na"), "", bob_, 403, "Permission denied"},
        {"PUT", recordPath("-Na"), "null", bob_, 403, "Permission denied"},
        // Where: only a player's record is written.
        {"PUT", "/.json", good, bob_, 401, "Permission denied"},
        {"PUT", cat + ".json", R"({"-Nx":)" + good + "}", bob_, 401, "Permission denied"},
        {"PATCH", cat + ".json", R"({"-Na":)" + good + "}", bob_, 401, "Permission denied"},
        {"DELETE", cat + ".json", "", alice_, 401, "Permission denied"},
        {"PUT", cat + "/-Na/username.json", R"("Eve")", alice_, 401, "Permission denied"},
        {"PUT", cat + "/-Na/a/b/c/d.json", good, alice_, 401, "Permission denied"},
        {"POST", cat + ".json", good, bob_, 401, "Permission denied"},
        {"PUT", recordPath("-Na"), good, bob_, 403, ""},
        {"PUT", cat + "/-N.a.json", good, bob_, 400, "Invalid path"},
        {"PUT", cat + "/-N$a.json", good, bob_, 400, "Invalid path"},
        {"PUT", cat + "/-N%23a.json", good, bob_, 400, "Invalid path"},
        {"PUT", cat + "/-N%5Ba.json", good, bob_, 400, "Invalid path"},
        {"PUT", cat + "/-N%2Fa.json", good, bob_, 400, "Invalid path"},
        {"PUT", cat + "/-N%01a.json", good, bob_, 400, "Invalid path"},
        {"PUT", cat + "/-N%zza.json", good, bob_, 400, "Invalid path"},
        {"PUT", cat + "/-N%C3.json", good, bob_, 400, "Invalid path"},
        {"PUT", cat + "/" + std::string(769, 'k') + ".json", good, bob_, 400, "Invalid path"},
        {"PUT", cat + "/-Nx", good, bob_, 404, "Not found"},
        // What: exactly {username, score, time}.
        {"PUT", recordPath("-Nx"), "{", bob_, 400, "Invalid data"},
        {"PUT", recordPath("-Nx"), "", bob_, 400, "Invalid data"},
        {"PUT", recordPath("-Nx"), "[1,2]", bob_, 400, "Invalid data"},
        {"PUT", recordPath("-Nx"), R"("Eve")", bob_, 400, "Invalid data"},
        {"PUT", recordPath("-Nx"), R"({"score":10,"username":"Eve","time":1})", bob_, 400, "in that order"},
        {"PUT", recordPath("-Nx"), R"({"username":"Eve","score":10})", bob_, 400, "needs"},
        {"PUT", recordPath("-Nx"), R"({"username":"Eve","score":10,"time":1,"admin":true})", bob_, 400, "only"},
        {"PUT", recordPath("-Nx"), R"({"username":"Eve","username":"Eva","score":10,"time":1})", bob_, 400, ""},
        {"PUT", recordPath("-Nx"), record("", 10, 1), bob_, 400, "username"},
        {"PUT", recordPath("-Nx"), record("   ", 10, 1), bob_, 400, "username"},
        {"PUT", recordPath("-Nx"), record("\xC2\xA0\xE3\x80\x80", 10, 1), bob_, 400, "username"},
        {"PUT", recordPath("-Nx"), record("Ev\ne", 10, 1), bob_, 400, "username"},
        {"PUT", recordPath("-Nx"), record("Ev\x7F", 10, 1), bob_, 400, "username"},
        {"PUT", recordPath("-Nx"), record("ABCDEFGHIJKLMNOPQ", 10, 1), bob_, 400, "username"},
        {"PUT", recordPath("-Nx"),
         record("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80x",
                10, 1),
         bob_, 400, "username"},
        {"PUT", recordPath("-Nx"), R"({"username":7,"score":10,"time":1})", bob_, 400, "username"},
        {"PUT", recordPath("-Nx"), record("Eve", -1, 1), bob_, 400, "score"},
        {"PUT", recordPath("-Nx"), record("Eve", 82, 1), bob_, 400, "score"},
        {"PUT", recordPath("-Nx"), R"({"username":"Eve","score":1.5,"time":1})", bob_, 400, "score"},
        {"PUT", recordPath("-Nx"), R"({"username":"Eve","score":"10","time":1})", bob_, 400, "score"},
        {"PUT", recordPath("-Nx"), R"({"username":"Eve","score":null,"time":1})", bob_, 400, "score"},
        {"PUT", recordPath("-Nx"), record("Eve", 10, -1), bob_, 400, "time"},
        {"PUT", recordPath("-Nx"), R"({"username":"Eve","score":10,"time":0.5})", bob_, 400, "time"},
        {"PUT", recordPath("-Nx"), R"({"username":"Eve","score":10,"time":1e300})", bob_, 400, "time"},
        {"PUT", recordPath("-Nx"), R"({"username":"Eve","score":10,"time":18446744073709551615})", bob_, 400, "time"},
        {"PATCH", recordPath("-Nx"), R"({"username":"Eve"})", bob_, 400, "needs"},
        {"PATCH", recordPath("-Nx"), R"({"nick":"Eve"})", bob_, 400, "only"},
        // Reads: only what is indexed and bounded.
        {"GET", cat + ".json?orderBy=time&limitToFirst=10", "", {}, 400, "orderBy must be a valid JSON encoded path"},
        {"GET", cat + ".json?limitToFirst=10", "", {}, 400, "orderBy must be defined"},
        {"GET",
         cat + ".json?orderBy=\"username\"&limitToFirst=10",
         "",
         {},
         400,
         "Index not defined, add \".indexOn\": \"username\", for path \"/Bul: Şehir Adı (Kolay)\", to the rules"},
        {"GET", recordPath("-Na") + "?orderBy=\"time\"&limitToFirst=1", "", {}, 400, "Index not defined"},
        {"GET", recordPath("-Na") + "?orderBy=\"score\"&limitToLast=1", "", {}, 400, "Index not defined"},
        // Each order from the end its index serves, with one limit: the fastest, the highest scores.
        {"GET", cat + ".json?orderBy=\"score\"&limitToFirst=10", "", {}, 400, "orderBy=\"score\" and limitToLast"},
        {"GET", cat + ".json?orderBy=\"time\"&limitToLast=5", "", {}, 400, "orderBy=\"time\" and limitToFirst"},
        {"GET", cat + ".json?orderBy=\"time\"&limitToFirst=5&limitToLast=5", "", {}, 400, "limitToLast"},
        {"GET", cat + ".json?orderBy=\"score\"&limitToFirst=5&limitToLast=5", "", {}, 400, "limitToLast"},
        {"GET", cat + ".json?limitToLast=10", "", {}, 400, "orderBy must be defined"},
        {"GET", cat + ".json?orderBy=\"score\"", "", {}, 400, "limitToLast"},
        {"GET", cat + ".json?orderBy=\"score\"&limitToLast=101", "", {}, 400, "limitToLast"},
        {"GET", cat + ".json?orderBy=\"score\"&limitToLast=0", "", {}, 400, "limitToLast"},
        {"GET", cat + ".json?orderBy=\"score\"&limitToLast=-1", "", {}, 400, "limitToLast"},
        {"GET", cat + ".json?orderBy=\"score\"&limitToLast=5&limitToLast=6", "", {}, 400, "once"},
        {"GET", cat + ".json?orderBy=\"time\"&limitToFirst=101", "", {}, 400, "limitToFirst"},
        {"GET", cat + ".json?orderBy=\"time\"&limitToFirst=0", "", {}, 400, "limitToFirst"},
        {"GET", cat + ".json?orderBy=\"time\"&limitToFirst=1x", "", {}, 400, "limitToFirst"},
        {"GET", cat + ".json?orderBy=\"time\"", "", {}, 400, "limitToFirst"},
        {"GET", cat + ".json", "", {}, 400, "limitToFirst"},
        {"GET", cat + ".json?orderBy=\"time\"&limitToFirst=5&startAt=3", "", {}, 400, "startAt"},
        {"GET", cat + ".json?orderBy=\"time\"&orderBy=\"score\"&limitToFirst=5", "", {}, 400, "once"},
        {"GET", "/.json", "", {}, 401, "Permission denied"},
        {"GET", cat + "/-Na/username.json", "", {}, 401, "Permission denied"},
    };
    for (const auto& c : cases) {
        const BoardReply reply = send(boardRequest(c.method, c.path, c.body, c.secret));
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.path << " " << c.body << ": " << reply.body;
        // With exceptions off, a body that is not JSON parses to a discarded value, which is not
        // an object, so the next line reports it instead of the test throwing.
        const json body = json::parse(reply.body, nullptr, false);
        // Fatal, unlike the status check, because the next line reads the error field as a string.
        ASSERT_TRUE(body.is_object() && body.contains("error")) << c.path << ": " << reply.body;
        // An empty expected text is found at position 0, so those cases pass on any error message.
        EXPECT_NE(body["error"].get<std::string>().find(c.error), std::string::npos) << c.path << ": " << reply.body;
    }
    // Compares the whole listing, so a record added, changed or removed by any of the refused
    // requests in this category shows up.
    EXPECT_EQ(top(), before);
    // Nothing refused bound a key: a first writer still has it.
    EXPECT_EQ(put("-Nx", good, bob_).status, 200);
}

TEST_P(BoardProtocol, UsernamesCountUtf16Units) {
    // The limit is 16 UTF-16 units, not bytes or characters. The Turkish letters are 32 bytes but
    // 16 units; the eight emoji are 32 bytes and also 16 units, since each takes a surrogate pair.
    // Spaces around a name are accepted, though a name of blanks alone is refused.
    const std::vector<std::pair<std::string, int>> table = {
        {"ŞşİıĞğÜüÖöÇçÂâÎî", 200},  // 16 Turkish letters, two bytes each in UTF-8
        {"ABCDEFGHIJKLMNOP", 200},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         200},  // eight emoji: two units each
        {" Ali ", 200},
        {"Oyuncu", 200},
    };
    int n = 0;
    for (const auto& [name, status] : table) {
        // A key and a secret of its own for each name, so a refusal could only come from the name.
        const std::string key = "-Nk" + std::to_string(n++);
        EXPECT_EQ(put(key, record(name, 81, 0), newSecret()).status, status) << name;
    }
}

TEST_P(BoardProtocol, TheFirstWriteBindsTheKeyInEveryCategory) {
    ASSERT_EQ(put("-Na", record("Ayşe", 10, 500), alice_).status, 200);
    // A second category, same key: still Alice's.
    const auto other = [&](const std::string& secret) {
        // The same key as above under another category, where no record has been stored for it
        // yet.
        return send(boardRequest("PUT", "/Eliminasyon%3A%20Plaka/-Na.json", record("Bora", 81, 1), secret));
    };
    // Refused although this category holds nothing under the key: the secret belongs to the key,
    // not to one record.
    EXPECT_EQ(other(bob_).status, 403);
    EXPECT_EQ(send(boardRequest("GET", "/Eliminasyon%3A%20Plaka/-Na.json")).body, "null");
    EXPECT_EQ(other(alice_).status, 200);
    // Alice rewrites, renames by PATCH and removes her own record.
    EXPECT_EQ(put("-Na", record("Ayşe", 10, 400), alice_).status, 200);
    const auto renamed = send(boardRequest("PATCH", recordPath("-Na"), R"({"username":"Ayşe K."})", alice_));
    EXPECT_EQ(renamed.status, 200);
    // A PATCH answers with only the fields it was sent, not with the merged record.
    EXPECT_EQ(renamed.body, R"({"username":"Ayşe K."})");
    // The merge changes the name and keeps the score of 10 and the time of 400 from the last full
    // write.
    EXPECT_EQ(send(boardRequest("GET", recordPath("-Na"))).body, record("Ayşe K.", 10, 400));
    const auto gone = send(boardRequest("DELETE", recordPath("-Na"), "", alice_));
    EXPECT_EQ(gone.status, 200);
    EXPECT_EQ(gone.body, "null");
    EXPECT_EQ(send(boardRequest("GET", recordPath("-Na"))).body, "null");
    // Removed, the key stays bound: nobody else takes it over.
    EXPECT_EQ(put("-Na", record("Bora", 10, 1), bob_).status, 403);
    // Writing null is a removal, and removing a record that is already gone still succeeds for the
    // key's owner.
    EXPECT_EQ(send(boardRequest("PUT", recordPath("-Na"), "null", alice_)).status, 200);
}

TEST_P(BoardProtocol, WritesAtOnceEachLandAndAKeyIsBoundOnce) {
    constexpr int kWriters = 24;
    // Each thread writes only the elements at its own index, so the results need no lock; they are
    // read after the joins.
    std::vector<int> contested(kWriters), own(kWriters);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.emplace_back([&, i] {
            const std::string secret = newSecret();
            // All the threads go for this one key, each with a different secret, so whichever
            // write comes first binds it and shuts the others out.
            contested[i] = put("-Nshared", record("P" + std::to_string(i), 1, i), secret).status;
            own[i] = put("-Nown" + std::to_string(i), record("P" + std::to_string(i), 1, i), secret).status;
        });
    }
    for (auto& w : writers) w.join();
    EXPECT_EQ(std::count(contested.begin(), contested.end(), 200), 1);
    // Each loser must get 403, the answer for another player's key; an error from the store
    // colliding with itself would break this count.
    EXPECT_EQ(std::count(contested.begin(), contested.end(), 403), kWriters - 1);
    // Losing the shared key does not spoil the secret: every thread can still bind a key of its
    // own.
    EXPECT_EQ(std::count(own.begin(), own.end(), 200), kWriters);
    // 24 own records and the shared one make 25, well within the 100 that the listing can return.
    EXPECT_EQ(json::parse(top()).size(), static_cast<std::size_t>(kWriters + 1));
}

TEST_P(BoardProtocol, PrintSilentAnswersNoContent) {
    const auto silentPut = send(boardRequest("PUT", recordPath("-Na") + "?print=silent", record("Ayşe", 1, 2), alice_));
    EXPECT_EQ(silentPut.status, 204);
    EXPECT_EQ(silentPut.body, "");
    EXPECT_EQ(send(boardRequest("PATCH", recordPath("-Na") + "?print=silent", R"({"time":1})", alice_)).status, 204);
    // The silent replies carried no record, so this read shows that both writes were stored: the
    // PUT set the score to 1 and the time to 2, and the PATCH then moved the time to 1.
    EXPECT_EQ(send(boardRequest("GET", recordPath("-Na"))).body, record("Ayşe", 1, 1));
}

TEST_P(BoardProtocol, TooManyWritesWaitAndChangeNothing) {
    // A second board on the same store, allowing 3 writes a minute. Requests through send() go to
    // the fixture's unlimited board, so they use up nothing here.
    board::Board limited(*db_, 3);
    // One address, three keys: the fourth write of the minute waits.
    for (int i = 0; i < 3; ++i) {
        const auto key = "-Nk" + std::to_string(i);
        EXPECT_EQ(
            limited.handle(boardRequest("PUT", recordPath(key), record("A", 1, 1), newSecret(), "10.0.0.7")).status,
            200);
    }
    // The key is new and so is Alice to this board; only the address has reached its three writes.
    const auto refused = limited.handle(boardRequest("PUT", recordPath("-Nk9"), record("A", 1, 1), alice_, "10.0.0.7"));
    EXPECT_EQ(refused.status, 429);
    // The wait is given in seconds and lies within the one-minute window.
    EXPECT_GE(refused.retryAfter, 1);
    EXPECT_LE(refused.retryAfter, 60);
    EXPECT_EQ(send(boardRequest("GET", recordPath("-Nk9"))).body, "null");
    // One key, three addresses: the fourth write to it waits, whoever sends it.
    for (int i = 0; i < 3; ++i) {
        const auto client = "10.0.1." + std::to_string(i);
        // Each write comes from an address not used before, so no address gets near its limit and
        // only the count for the key grows.
        EXPECT_EQ(limited.handle(boardRequest("PUT", recordPath("-Nb"), record("B", 1, i), bob_, client)).status, 200);
    }
    EXPECT_EQ(limited.handle(boardRequest("PUT", recordPath("-Nb"), record("B", 1, 9), bob_, "10.0.2.1")).status, 429);
    // The last accepted write had the time 2; the refused one, with 9, left it alone.
    EXPECT_EQ(send(boardRequest("GET", recordPath("-Nb"))).body, record("B", 1, 2));
    // Writes to a key with a wrong secret are refused, and never use up its owner's minute.
    for (int i = 0; i < 3; ++i) {
        // Alice's write comes first and binds the key; the two that follow carry Bob's secret and
        // get 403.
        const auto client = "10.0.3." + std::to_string(i);
        EXPECT_EQ(
            limited.handle(boardRequest("PUT", recordPath("-Nc"), record("C", 1, 1), i ? bob_ : alice_, client)).status,
            i ? 403 : 200);
    }
    for (int i = 0; i < 3; ++i) {
        // With Bob's two, that makes five refused writes to the key, more than a whole minute's
        // allowance of three.
        EXPECT_EQ(limited
                      .handle(boardRequest("PUT", recordPath("-Nc"), record("M", 1, 1), newSecret(),
                                           "10.0.4." + std::to_string(i)))
                      .status,
                  403);
    }
    // Only Alice's first write counts against the key, so this is her second of three. Had the
    // five refused ones been counted, it would be answered with 429.
    EXPECT_EQ(limited.handle(boardRequest("PUT", recordPath("-Nc"), record("C", 1, 0), alice_, "10.0.5.1")).status,
              200);
    // Reads are never limited.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(limited.handle(boardRequest("GET", kTop, "", {}, "10.0.0.7")).status, 200);
}

// The kind of store becomes the end of each test's name, so a failure shows which store it came
// from. googletest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Stores, BoardProtocol, ::testing::ValuesIn(storeKinds()),
                         [](const auto& instance) { return instance.param; });

TEST(BoardRateLimiter, ASlidingMinute) {
    // The test owns the time and moves it by hand, so it needs no sleeping and the waits come out
    // exact. Starting an hour in keeps a minute before now from falling below the clock's zero.
    auto now = board::RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    // The limiter gets a function that reads the variable by reference, so each step added to it
    // is seen at the next call.
    board::RateLimiter limiter(2, [&] { return now; });
    // A result that tests false means the write may go ahead; otherwise it is the number of
    // seconds to wait.
    EXPECT_FALSE(limiter.take("a"));
    now += std::chrono::seconds(20);
    EXPECT_FALSE(limiter.take("a"));
    // Names are counted apart: a has used up its two writes, and b still has its own.
    EXPECT_FALSE(limiter.take("b"));
    EXPECT_EQ(limiter.take("a"), 40);  // the first write leaves the window in 40 s
    now += std::chrono::seconds(40);
    // At 60 s the write made at 0 is exactly a minute old and no longer counts, which leaves the
    // one at 20. The attempt refused at 20 was not recorded either; if it had been, this one would
    // be refused too.
    EXPECT_FALSE(limiter.take("a"));
    // The window now holds the writes at 20 and 60. The older one leaves at 80, 20 s from now.
    EXPECT_EQ(limiter.take("a"), 20);
    // A limit of zero lets everything through, which is what the fixture's own board relies on.
    board::RateLimiter unlimited(0);
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(unlimited.take("a"));
}

}  // namespace
}  // namespace ilavi::test
