// The outcome of one database request. A task is finished on the main thread, from the
// main-thread queue; its continuations run there too, never inside the call that adds them.
#pragma once

#include "platform/db/DataSnapshot.h"
#include "platform/engine/MainThreadQueue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ilavi {

class Database;

namespace db {

// The way from a database's workers to the main thread. Closed when the database goes:
// from then on nothing more is posted, and what was posted before does nothing when it runs.
class DbChannel : public std::enable_shared_from_this<DbChannel> {
public:
    DbChannel(MainThreadQueue& queue, Database& database) : queue_(&queue), database_(&database) {}

    void post(std::function<void()> fn);  // any thread
    void close();                         // main thread, when the database shuts down
    bool isOpen() const;
    Database* database() const;           // main thread; null once closed

private:
    mutable std::mutex mutex_;
    MainThreadQueue* queue_;
    Database* database_;
    bool open_ = true;
};

}  // namespace db

class DbTask : public std::enable_shared_from_this<DbTask> {
public:
    // A task whose channel is null (its database is gone) never runs continuations.
    explicit DbTask(std::shared_ptr<db::DbChannel> channel) : channel_(std::move(channel)) {}

    // Main thread. A task is completed when it has finished, with a result or with a fault.
    bool isCompleted() const { return completed_; }
    bool isFaulted() const { return faulted_; }
    const std::string& error() const { return error_; }  // a short reason when faulted
    // Faulted because the service answered and said no (an HTTP error status, or an answer
    // that is not data), as against not being reached at all; the status, 0 when it gave none.
    bool isRefused() const { return refused_; }
    long refusedStatus() const { return refusedStatus_; }
    const DataSnapshot& result() const { return result_; }

    // Runs `fn` on the main thread, from the queue, once the task has finished: also when it
    // has finished already, in which case it runs at the next drain, never inside this call.
    void continueWith(std::function<void(DbTask&)> fn);

    // Backend side, from any thread: the task finishes when the main thread drains the queue.
    void deliver(DataSnapshot result);
    void deliverFault(std::string reason);
    // A fault the service itself gave: `status` is its HTTP status (0 for an unusable answer).
    void deliverRefusal(long status, std::string reason);

    // Finishes a task whose database is gone: it reads as faulted and runs nothing.
    void failDetached(std::string reason);

    // The asker no longer wants the answer (its screen was left, a newer read replaced it). A
    // backend that has not sent the request drops it, one under way may be ended; either way
    // the task faults with "cancelled". Any thread.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

private:
    void finish(bool faulted, DataSnapshot result, std::string reason);

    std::shared_ptr<db::DbChannel> channel_;
    std::atomic<bool> cancelled_{false};
    bool completed_ = false;
    bool faulted_ = false;
    bool refused_ = false;
    long refusedStatus_ = 0;
    std::string error_;
    DataSnapshot result_;
    std::vector<std::function<void(DbTask&)>> continuations_;
};

}  // namespace ilavi
