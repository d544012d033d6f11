// The browser's delivery: no thread, but a pump on the page's thread that sends the next queued
// write when one is queued, when the reply to the last one came, or when a pause ends.
#include "platform/db/rest/RestDatabase.h"

#include "platform/db/rest/Outbox.h"

#include <emscripten.h>

#include <chrono>
#include <memory>

namespace ilavi::db {

struct RestDatabase::Delivery {
    RestDatabase* owner;
    bool sending = false;
    bool timerSet = false;
    DeliveryClock::time_point timerAt;
    // What the timers and replies hold: once the database is gone they find nothing to pump.
    std::shared_ptr<Delivery*> alive;

    void pump();
    void pumpAt(DeliveryClock::time_point at);
    static void pumpLater(void* arg);  // a timer's end
};

void RestDatabase::Delivery::pumpLater(void* arg) {
    std::unique_ptr<std::weak_ptr<Delivery*>> held(static_cast<std::weak_ptr<Delivery*>*>(arg));
    if (auto alive = held->lock()) {
        (*alive)->timerSet = false;
        (*alive)->pump();
    }
}

void RestDatabase::Delivery::pumpAt(DeliveryClock::time_point at) {
    if (timerSet && timerAt <= at) return;
    // A later timer still fires; it then finds nothing due, or sets the next one.
    timerSet = true;
    timerAt = at;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(at - DeliveryClock::now());
    emscripten_async_call(pumpLater, new std::weak_ptr<Delivery*>(alive), static_cast<int>(std::max<long long>(0, wait.count())));
}

void RestDatabase::Delivery::pump() {
    if (sending) return;
    RestDatabase& db = *owner;
    std::vector<Outbox::Entry> pending;
    try {
        pending = db.outbox_->pending();
    } catch (const SqliteError&) {
        pending.clear();
    }
    // A board's writes wait for the device's secret (setWriteSecret pumps again).
    const DeliveryPlan::Next next = db.mayDeliver() ? db.plan_.next(pending, DeliveryClock::now()) : DeliveryPlan::Next{};
    if (!next.entry) {
        if (next.wakeAt) pumpAt(*next.wakeAt);
        return;
    }
    sending = true;
    std::weak_ptr<Delivery*> held = alive;
    const std::string secret = db.writeSecret();
    db.sendClient_.start(writeRequest(db.settings_, *next.entry, secret), [held, entry = *next.entry, secret](HttpResponse response) {
        auto self = held.lock();
        if (!self) return;
        Delivery& d = **self;
        d.sending = false;
        d.owner->settle(entry, response, secret);
        d.pump();
    });
}

void RestDatabase::startDelivery() {
    delivery_ = std::make_shared<Delivery>();
    delivery_->owner = this;
    delivery_->alive = std::make_shared<Delivery*>(delivery_.get());
    delivery_->pumpAt(DeliveryClock::now());
}

void RestDatabase::wakeDelivery() { delivery_->pumpAt(DeliveryClock::now()); }

void RestDatabase::stopDelivery() {
    if (delivery_) delivery_->alive.reset();
}

}  // namespace ilavi::db
