// The hosted database, or our own board, over its REST protocol. Reads go out one after
// another; writes are queued durably in the Outbox (their task completes then, a confirmed
// write's when the service has taken it) and delivered, oldest first, trying again with growing
// pauses until the service accepts each one or refuses it for good (kept, and tried again only
// under another configuration). On the desktop the reads run on a worker thread and a delivery
// thread sends the writes (RestDelivery.cpp); in the browser both run on the page's thread
// between frames, on the fetch's callbacks (RestDeliveryWeb.cpp).
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Worker.h"
#include "platform/db/rest/Delivery.h"
#include "platform/db/rest/HttpClient.h"
#include "platform/db/rest/Outbox.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ilavi::db {

class RestDatabase final : public Database {
public:
    RestDatabase(const DbSettings& settings, MainThreadQueue& queue);
    // Ends requests under way at once; queued writes stay in the outbox for the next start.
    ~RestDatabase() override;

    void write(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task) override;
    void writeConfirmed(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task) override;
    void read(const DbPath& path, const DbQuery& query, std::shared_ptr<DbTask> task) override;
    void setWriteSecret(const std::string& secret) override;
    std::string storeNotice() const override;

    // Writes not yet accepted by the service (any thread).
    std::size_t queuedWrites() const;
    // Where an unreadable outbox file was moved when this database opened, if it was.
    std::string movedAsideOutbox() const;

private:
    void queue(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task, bool confirmed);
    // The secret the next write goes with (any thread).
    std::string writeSecret() const;
    // Whether a write may go out now: a board's waits for the device's secret.
    bool mayDeliver() const;
    // Takes the service's reply to `entry`: the plan's next step for it, and for the confirmed
    // writes waiting for this text, whether it was taken or refused.
    void settle(const Outbox::Entry& entry, const HttpResponse& response, const std::string& secret);

    // The delivery of queued writes, in each platform's form.
    struct Delivery;
    void startDelivery();
    void wakeDelivery();  // a write was queued
    void stopDelivery();

    DbSettings settings_;
    std::string urlError_;     // a database address that is refused: every request faults
    bool outboxInMemory_ = false;  // no outbox file could be had: this run's writes wait in memory
    std::string outboxError_;  // no outbox could be made, not even in memory: writes fault
    std::unique_ptr<Outbox> outbox_;
    DeliveryPlan plan_{settings_};

    HttpClient readClient_;
    HttpClient sendClient_;
    Worker reader_;
    Worker disk_;
    std::shared_ptr<Delivery> delivery_;  // made and held by each form's own file

    // Confirmed writes waiting for the service's answer to their text, by path.
    struct Awaiting {
        std::string body;
        std::shared_ptr<DbTask> task;
    };
    // Outbox entries the service refused under this configuration, in this run or an earlier
    // one, by id: what it said to which text.
    struct Refusal {
        DbPath path;
        std::string body;
        long status;
        std::string reason;
    };
    mutable std::mutex mutex_;  // guards the three below
    std::map<DbPath, std::vector<Awaiting>> awaiting_;
    std::string secret_;
    std::map<std::int64_t, Refusal> refusals_;
};

}  // namespace ilavi::db
