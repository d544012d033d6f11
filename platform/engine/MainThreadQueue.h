// Continuations posted by worker threads, run on the main thread at a fixed point of the frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace ilavi {

class MainThreadQueue {
public:
    // Safe from any thread; the function runs later, on the main thread, never inside post().
    void post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(fn));
    }

    // Runs everything posted so far (main thread only). Work posted while running waits for the next drain.
    void drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& fn : batch) fn();
    }

    bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace ilavi
