// The board's store in PostgreSQL (libpq), for one instance or many behind a load balancer:
// the same schema as the SQLite store, created or migrated at start, a pool of connections
// that are made again with backoff when lost, and every write confirmed by its COMMIT.
#pragma once

#include "server/Store.h"

#include <mutex>
#include <string>
#include <vector>

struct pg_conn;

namespace ilavi::board {

class PostgresStore : public Store {
public:
    // Connects to `url` (postgresql://...) and brings its schema up to date; throws
    // StoreUnavailable when it cannot.
    explicit PostgresStore(std::string url);
    ~PostgresStore() override;

    std::vector<KeyedRecord> firstByTime(const std::string& category, int limit) override;
    std::vector<KeyedRecord> lastByScore(const std::string& category, int limit) override;
    std::optional<Record> record(const std::string& category, const std::string& key) override;
    WriteResult write(const std::string& category, const std::string& key, const std::string& secretHash,
                      const std::function<WriteDecision(const std::optional<Record>&)>& decide) override;

private:
    class Session;
    pg_conn* take();
    void giveBack(pg_conn* connection);
    void migrate();
    // The records a category read returns, by `sql` with the category and the limit as $1, $2.
    std::vector<KeyedRecord> listed(const char* sql, const std::string& category, int limit);
    // Runs `work` on a pooled connection; when the connection is lost before the work is
    // committed, makes it again with backoff and runs the work again, a few times.
    template <class Work>
    auto retried(Work&& work);

    std::string url_;
    std::mutex mutex_;
    std::vector<pg_conn*> idle_;
};

}  // namespace ilavi::board
