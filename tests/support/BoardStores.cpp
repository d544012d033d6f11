/*
 * Supplies the board tests with stores, requests and secrets. storeKinds() names the stores this
 * machine can run, and makeStore() turns such a name into a store under test. The SQLite one keeps
 * its file in a temporary folder of its own, and the store, the raw SQL and the index listing all
 * open that same file. boardRequest() builds a request straight from a path with its query, with
 * no HTTP in between.
 */
#include "tests/BoardTesting.h"

#include "server/SqliteStore.h"

#include <random>

namespace ilavi::test {

std::string newSecret() {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::random_device random;
    std::string secret;
    for (int i = 0; i < 42; ++i) secret += kDigits[random() % 64];
    // 43 digits of 6 bits hold 258 bits, two more than 32 bytes need. So the last digit's value is
    // a multiple of 4, such as A (0), E (4) or 8 (60).
    secret += kDigits[(random() % 16) * 4];  // the last digit's two padding bits are zero
    return secret;
}

namespace {

// A query part decoded as the front's HTTP library decodes it.
std::string decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%41" becomes "A"; the loop's own ++i passes the third character. A % with fewer than
        // two characters after it is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

}  // namespace

board::BoardRequest boardRequest(std::string method, std::string path, std::string body,
                                 std::optional<std::string> secret, std::string client) {
    board::BoardRequest r;
    r.method = std::move(method);
    const auto query = path.find('?');
    r.path = path.substr(0, query);
    if (query != std::string::npos) {
        std::string rest = path.substr(query + 1);
        while (!rest.empty()) {
            const auto amp = rest.find('&');
            const std::string item = rest.substr(0, amp);
            rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
            const auto eq = item.find('=');
            // Decoded only after the split, so an escaped & or = cannot cut a value: "a=1%262&b"
            // gives a = "1&2" and b = "".
            r.params.emplace(decoded(item.substr(0, eq)), eq == std::string::npos ? "" : decoded(item.substr(eq + 1)));
        }
    }
    r.secret = std::move(secret);
    r.client = std::move(client);
    r.body = std::move(body);
    return r;
}

namespace {

class SqliteUnderTest : public StoreUnderTest {
public:
    std::unique_ptr<board::Store> open() override {
        return std::make_unique<board::SqliteStore>(dir_.path() / "board.sqlite");
    }
    std::string url() const override { return "sqlite:" + (dir_.path() / "board.sqlite").string(); }
    void execute(const std::string& sql) override { beside().exec(sql); }
    std::vector<std::string> recordIndexes() override {
        db::Sqlite db = beside();
        auto query = db.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'records'");
        std::vector<std::string> names;
        while (query.step()) names.push_back(query.text(0));
        return names;
    }

private:
    db::Sqlite beside() { return db::Sqlite::open(dir_.path() / "board.sqlite", "", ""); }

    TempDir dir_;
};

}  // namespace

std::unique_ptr<StoreUnderTest> makePostgresStore();  // BoardPostgres.cpp
bool postgresAvailable();

std::vector<std::string> storeKinds() {
    std::vector<std::string> kinds{"sqlite"};
    if (postgresAvailable()) kinds.push_back("postgresql");
    return kinds;
}

std::unique_ptr<StoreUnderTest> makeStore(const std::string& kind) {
    // Every other name gets the SQLite store.
    if (kind == "postgresql") return makePostgresStore();
    return std::make_unique<SqliteUnderTest>();
}

}  // namespace ilavi::test
