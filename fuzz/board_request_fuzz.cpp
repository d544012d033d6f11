// Feeds arbitrary requests to the board's protocol (method, path with its query, body, with or
// without a secret) over a store in memory: every answer is one of the protocol's, its body
// JSON, and a request that is not answered 200 or 204 changes nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <nlohmann/json.hpp>
#include <string_view>

#include "server/Board.h"
#include "server/Store.h"

namespace {

using namespace ilavi::board;

// Records are keyed by category and key together, but owners by key alone, so a key bound in one
// category is bound in all of them. The sorted maps also make the whole state comparable, which
// the fuzz entry uses to see whether a request changed anything.
class MemoryStore : public Store {
public:
    std::vector<KeyedRecord> firstByTime(const std::string& category, int limit) override {
        auto found = inCategory(category);
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            // Equal times fall back to the key, unique within a category, so the order is fully
            // determined.
            return std::tie(a.record.time, a.key) < std::tie(b.record.time, b.key);
        });
        if (found.size() > static_cast<std::size_t>(limit)) found.resize(static_cast<std::size_t>(limit));
        return found;
    }
    std::vector<KeyedRecord> lastByScore(const std::string& category, int limit) override {
        auto found = inCategory(category);
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return std::tie(a.record.score, a.key) < std::tie(b.record.score, b.key);
        });
        // The sort is ascending, so the highest scores are at the end and the front is dropped:
        // scores 10, 20, 30 with limit 2 leave 20, 30, still ascending.
        if (found.size() > static_cast<std::size_t>(limit))
            found.erase(found.begin(), found.end() - static_cast<std::ptrdiff_t>(limit));
        return found;
    }
    std::vector<KeyedRecord> inCategory(const std::string& category) const {
        std::vector<KeyedRecord> found;
        for (const auto& [at, record] : records)
            if (at.first == category) found.push_back({at.second, record});
        return found;
    }
    std::optional<Record> record(const std::string& category, const std::string& key) override {
        auto it = records.find({category, key});
        return it == records.end() ? std::nullopt : std::optional(it->second);
    }
    WriteResult write(const std::string& category, const std::string& key, const std::string& secretHash,
                      const std::function<WriteDecision(const std::optional<Record>&)>& decide) override {
        auto bound = owners.find(key);
        // The owner is checked before decide runs, so a caller with another secret's hash gets
        // Denied without the record being looked at.
        if (bound != owners.end() && bound->second != secretHash) return WriteResult::Denied;
        const auto decision = decide(record(category, key));
        if (decision.kind == WriteDecision::Kind::Refuse) return WriteResult::Refused;
        if (decision.kind == WriteDecision::Kind::Put) {
            records[{category, key}] = decision.record;
        } else if (!records.erase({category, key})) {
            // Deleting a record that is not there still counts as Done, but returns before the
            // emplace below, so it binds no key.
            return WriteResult::Done;
        }
        // A key already bound has this same hash here, and emplace leaves it alone. Nothing
        // removes an owner, so a key stays bound after its record is deleted.
        owners.emplace(key, secretHash);
        return WriteResult::Done;
    }

    std::map<std::pair<std::string, std::string>, Record> records;
    std::map<std::string, std::string> owners;
};

const char* const kMethods[] = {"GET", "PUT", "PATCH", "DELETE", "POST"};
const char* const kSecrets[] = {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
                                "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA", "short"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static MemoryStore store;  // kept between inputs, so later requests meet bound keys
    static Board board(store, 0);
    // One byte picks both method and secret: 7 gives 7 % 5 = 2, PATCH, and 7 / 5 = 1, the second
    // secret; 15 gives GET and 3, no secret.
    const std::uint8_t how = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // The first newline ends the target and starts the body. Without one the whole rest is the
    // target and the body is left unset.
    const auto cut = rest.find('\n');
    BoardRequest request;
    request.method = kMethods[how % 5];
    const std::string target(rest.substr(0, cut));
    request.path = target.substr(0, target.find('?'));
    if (const auto q = target.find('?'); q != std::string::npos) {
        std::string_view query = std::string_view(target).substr(q + 1);
        // Each round takes one item up to the next '&'. An item without '=' becomes a name with an
        // empty value, so "a=1&b" gives a as "1" and b as "". Nothing is percent-decoded.
        while (!query.empty()) {
            const auto amp = query.find('&');
            const std::string_view item = query.substr(0, amp);
            const auto eq = item.find('=');
            request.params.emplace(std::string(item.substr(0, eq)),
                                   eq == std::string_view::npos ? "" : std::string(item.substr(eq + 1)));
            query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        }
    }
    if ((how / 5) % 4 != 3) request.secret = kSecrets[(how / 5) % 4 % 3];
    request.client = "10.0.0.1";
    if (cut != std::string_view::npos) request.body = std::string(rest.substr(cut + 1));

    // Both maps are copied before the request is handled, because the store outlives each input
    // and only a comparison shows what this one changed.
    const auto before = store.records;
    const auto owners = store.owners;
    const BoardReply reply = board.handle(request);
    static const std::set<int> kStatuses{200, 204, 400, 401, 403, 404, 405, 429, 503};
    if (!kStatuses.count(reply.status)) __builtin_trap();
    if ((reply.status == 204) != reply.body.empty()) __builtin_trap();
    // With exceptions turned off, nlohmann's parse reports bad text as a discarded value instead
    // of throwing.
    if (!reply.body.empty() && nlohmann::json::parse(reply.body, nullptr, false).is_discarded()) __builtin_trap();
    if (reply.status != 200 && reply.status != 204 && (store.records != before || store.owners != owners))
        __builtin_trap();
    return 0;
}
