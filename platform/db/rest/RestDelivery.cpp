// The desktop's delivery: a thread that sends the queued writes one at a time and sleeps until
// a write is queued or a pause ends.
#include "platform/db/rest/RestDatabase.h"

#include "platform/db/rest/Outbox.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ilavi::db {

struct RestDatabase::Delivery {
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable wake;
    bool newWrite = false;
    std::thread thread;
};

// delivery_ is set before the thread starts, because the thread dereferences it at once.
void RestDatabase::startDelivery() {
    delivery_ = std::make_shared<Delivery>();
    delivery_->thread = std::thread([this] {
        Delivery& d = *delivery_;
        while (!d.stopping) {
            std::vector<Outbox::Entry> pending;
            try {
                // Read afresh on each turn, so an entry replaced or settled meanwhile is not
                // picked again.
                pending = outbox_->pending();
            } catch (const SqliteError&) {
                pending.clear();
            }
            // A board's writes wait for the device's secret (setWriteSecret wakes this).
            const DeliveryPlan::Next next = mayDeliver() ? plan_.next(pending, DeliveryClock::now()) : DeliveryPlan::Next{};
            if (!next.entry) {
                std::unique_lock lock(d.mutex);
                // A write queued after pending() was read has already set newWrite, so the wait
                // returns at once instead of missing it.
                const auto woken = [&] { return d.stopping || d.newWrite; };
                if (next.wakeAt) {
                    d.wake.wait_until(lock, *next.wakeAt, woken);
                } else {
                    d.wake.wait(lock, woken);
                }
                d.newWrite = false;
                continue;
            }
            // One copy serves both the request and settle(), as setWriteSecret() may change the
            // secret during the send.
            const std::string secret = writeSecret();
            const HttpResponse response = sendClient_.perform(writeRequest(settings_, *next.entry, secret));
            // A reply that arrives during shutdown is not settled, so its entry stays in the
            // outbox.
            if (d.stopping) break;
            settle(*next.entry, response, secret);
        }
    });
}

void RestDatabase::wakeDelivery() {
    {
        std::lock_guard lock(delivery_->mutex);
        delivery_->newWrite = true;
    }
    delivery_->wake.notify_all();
}

void RestDatabase::stopDelivery() {
    if (!delivery_) return;
    {
        // Although stopping is atomic, it is set under the mutex: otherwise it could change
        // between the thread's check and its sleep, the notification would be lost and join()
        // would hang.
        std::lock_guard lock(delivery_->mutex);
        delivery_->stopping = true;
    }
    delivery_->wake.notify_all();
    if (delivery_->thread.joinable()) delivery_->thread.join();
}

}  // namespace ilavi::db
