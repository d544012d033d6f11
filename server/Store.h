// Where the board keeps its records and the secrets' hashes: one interface, two stores
// (SQLite for one machine, PostgreSQL for many instances). Every write is one transaction
// that checks the player key's secret first.
#pragma once

#include "server/Record.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ilavi::board {

// The store could not be reached or did not confirm: the request was not (or may not have
// been) carried out, and the client should try again later (503).
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct KeyedRecord {
    std::string key;
    Record record;
};

// What a write does, decided once the store has read the record it replaces.
struct WriteDecision {
    enum class Kind { Put, Remove, Refuse };
    Kind kind = Kind::Refuse;
    Record record;  // for Put
};

enum class WriteResult {
    Done,     // put, removed, or nothing to remove
    Denied,   // the key is bound to another secret: nothing changed
    Refused,  // the decision was Refuse: nothing changed, the key stays unbound
};

class Store {
public:
    virtual ~Store() = default;

    // The category's first `limit` records by time, equal times by key (byte order).
    virtual std::vector<KeyedRecord> firstByTime(const std::string& category, int limit) = 0;
    // The category's last `limit` records by score, equal scores by key (byte order): the
    // highest scores, listed lowest first, as the order has them.
    virtual std::vector<KeyedRecord> lastByScore(const std::string& category, int limit) = 0;
    virtual std::optional<Record> record(const std::string& category, const std::string& key) = 0;

    // In one transaction: if `key` is bound to a secret whose hash is not `secretHash`,
    // Denied; otherwise `decide` sees the current record and its decision is carried out,
    // binding the key to `secretHash` when it was not yet bound and something was written.
    virtual WriteResult write(const std::string& category, const std::string& key, const std::string& secretHash,
                              const std::function<WriteDecision(const std::optional<Record>&)>& decide) = 0;
};

// "sqlite:PATH" (an empty PATH: board.sqlite in `dataDir`) or "postgresql://..." (also
// "postgres://..."). Throws std::runtime_error with a message for a person when the URL is
// neither or the store cannot be opened.
std::unique_ptr<Store> openStore(const std::string& url, const std::filesystem::path& dataDir);

}  // namespace ilavi::board
