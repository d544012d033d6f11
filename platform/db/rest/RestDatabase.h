// The hosted database over its REST protocol. Reads run on one worker thread; writes are
// queued durably in the Outbox (their task completes then) and a delivery thread sends them,
// oldest first, trying again with growing pauses until the service accepts each one.
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Worker.h"
#include "platform/db/rest/HttpClient.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ilavi::db {

class Outbox;

class RestDatabase final : public Database {
public:
    RestDatabase(const DbSettings& settings, MainThreadQueue& queue);
    // Ends requests under way at once; queued writes stay in the outbox for the next start.
    ~RestDatabase() override;

    void write(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task) override;
    void read(const DbPath& path, const DbQuery& query, std::shared_ptr<DbTask> task) override;

    // Writes not yet accepted by the service (any thread).
    std::size_t queuedWrites() const;
    // Where an unreadable outbox file was moved when this database opened, if it was.
    std::string movedAsideOutbox() const;

private:
    void deliverLoop();
    std::string url(const DbPath& path) const;
    std::string withoutSecret(std::string text) const;

    DbSettings settings_;
    std::string urlError_;     // a database address that is refused: every request faults
    std::string outboxError_;  // no outbox could be made: writes fault
    std::unique_ptr<Outbox> outbox_;

    std::atomic<bool> stopping_{false};
    mutable std::mutex deliveryMutex_;
    std::condition_variable deliveryWake_;
    bool newWrite_ = false;
    struct Retry {
        int attempts = 0;
        std::chrono::steady_clock::time_point notBefore;
    };
    std::map<std::int64_t, Retry> retries_;  // delivery thread only

    HttpClient readClient_;
    HttpClient sendClient_;
    Worker reader_;
    Worker disk_;
    std::thread delivery_;
};

}  // namespace ilavi::db
