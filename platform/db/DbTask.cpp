/*
 * Brings a request's outcome from whichever thread has it to the main thread. The deliver methods
 * post a closure through the channel, and when the queue runs it, finish records the outcome and
 * calls the continuations. Only the first outcome counts, and closing the channel silences those
 * still queued.
 */
#include "platform/db/DbTask.h"

namespace ilavi {

namespace db {

void DbChannel::post(std::function<void()> fn) {
    // Held across the queue's post, so close() cannot slip in between the check and the posting.
    std::lock_guard lock(mutex_);
    if (!open_) return;
    queue_->post([self = shared_from_this(), fn = std::move(fn)] {
        // isOpen() releases the lock before fn runs, so fn may itself post or ask for the database
        // without deadlocking.
        if (self->isOpen()) fn();
    });
}

void DbChannel::close() {
    std::lock_guard lock(mutex_);
    open_ = false;
    database_ = nullptr;
}

bool DbChannel::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

Database* DbChannel::database() const {
    std::lock_guard lock(mutex_);
    return database_;
}

}  // namespace db

void DbTask::continueWith(std::function<void(DbTask&)> fn) {
    if (!fn) return;
    if (!completed_) {
        continuations_.push_back(std::move(fn));
        return;
    }
    if (channel_) channel_->post([self = shared_from_this(), fn = std::move(fn)] { fn(*self); });
}

void DbTask::deliver(DataSnapshot result) {
    if (!channel_) return;
    channel_->post([self = shared_from_this(), result = std::move(result)]() mutable {
        self->finish(false, std::move(result), {});
    });
}

void DbTask::deliverFault(std::string reason) {
    if (!channel_) return;
    channel_->post([self = shared_from_this(), reason = std::move(reason)]() mutable {
        self->finish(true, {}, std::move(reason));
    });
}

void DbTask::deliverRefusal(long status, std::string reason) {
    if (!channel_) return;
    channel_->post([self = shared_from_this(), status, reason = std::move(reason)]() mutable {
        // A refusal that comes after another outcome must not mark the finished task as refused.
        if (self->completed_) return;
        self->refused_ = true;
        self->refusedStatus_ = status;
        self->finish(true, {}, std::move(reason));
    });
}

void DbTask::failDetached(std::string reason) {
    // Dropping the channel turns later deliveries and continuations into no-ops.
    channel_.reset();
    completed_ = true;
    faulted_ = true;
    error_ = std::move(reason);
    continuations_.clear();
}

void DbTask::finish(bool faulted, DataSnapshot result, std::string reason) {
    if (completed_) return;
    completed_ = true;
    faulted_ = faulted;
    error_ = std::move(reason);
    result_ = std::move(result);
    // This already runs from the queue, so the continuations run here, in the order added.
    auto pending = std::move(continuations_);
    continuations_.clear();
    // The list was moved out and completed_ is already set, so a continuation added by one of
    // these is posted for later and does not disturb the loop.
    for (auto& fn : pending) fn(*this);
}

}  // namespace ilavi
