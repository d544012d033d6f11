/*
 * Runs posted jobs one at a time on a thread that sleeps until a job or a stop arrives. The mutex
 * guards the queue and the stop flags; the first stop() decides whether queued jobs still run.
 */
#include "platform/db/Worker.h"

namespace ilavi::db {

Worker::Worker() : thread_([this] { run(); }) {}

Worker::~Worker() { stop(true); }

void Worker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::stop(bool runQueued) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            stopping_ = true;
            runQueued_ = runQueued;
            if (!runQueued) jobs_.clear();
        }
    }
    wake_.notify_one();
    // Because of this join, stop() must not be called from a job on this thread.
    if (thread_.joinable()) thread_.join();
}

void Worker::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty() || (stopping_ && !runQueued_)) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The lock is released by now, so a job may post another.
        job();
    }
}

}  // namespace ilavi::db
