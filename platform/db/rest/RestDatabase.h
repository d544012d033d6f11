// The hosted database over its REST protocol. Reads go out one after another; writes are
// queued durably in the Outbox (their task completes then) and delivered, oldest first, trying
// again with growing pauses until the service accepts each one. On the desktop the reads run on
// a worker thread and a delivery thread sends the writes (RestDelivery.cpp); in the browser both
// run on the page's thread between frames, on the fetch's callbacks (RestDeliveryWeb.cpp).
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Worker.h"
#include "platform/db/rest/Delivery.h"
#include "platform/db/rest/HttpClient.h"

#include <memory>
#include <string>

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
    // The delivery of queued writes, in each platform's form.
    struct Delivery;
    void startDelivery();
    void wakeDelivery();  // a write was queued
    void stopDelivery();

    DbSettings settings_;
    std::string urlError_;     // a database address that is refused: every request faults
    std::string outboxError_;  // no outbox could be made: writes fault
    std::unique_ptr<Outbox> outbox_;
    DeliveryPlan plan_{settings_};

    HttpClient readClient_;
    HttpClient sendClient_;
    Worker reader_;
    Worker disk_;
    std::shared_ptr<Delivery> delivery_;  // made and held by each form's own file
};

}  // namespace ilavi::db
