// One background thread that runs jobs in the order they were posted.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ilavi::db {

class Worker {
public:
    Worker();
    ~Worker();  // stop(true)
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void post(std::function<void()> job);  // any thread; ignored once stopping
    // Waits for the thread to end: after the jobs still queued when `runQueued`, or right
    // after the job under way otherwise. Later calls do nothing.
    void stop(bool runQueued);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    bool runQueued_ = true;
    std::thread thread_;
};

}  // namespace ilavi::db
