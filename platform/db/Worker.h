// One background thread that runs jobs in the order they were posted (in the browser, which has
// no threads to spare, the page's own thread between frames: WorkerWeb.cpp).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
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

    struct Soon;  // the browser's queue

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    bool runQueued_ = true;
    std::thread thread_;
    std::shared_ptr<Soon> soon_;
};

}  // namespace ilavi::db
