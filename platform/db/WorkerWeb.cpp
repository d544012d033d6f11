// The browser's form of Worker: a page has no threads to spare, so jobs run on the page's own
// thread, in order, soon after they were posted (a zero-delay timeout), never inside the call
// that posted them. The browser runs them between frames; none may wait on another. Jobs
// posted while the page starts wait for its first frame: opening a store compiles and runs
// much of SQLite, which the menu's first picture does not need.
#include "platform/db/Worker.h"

#include <emscripten.h>

#include <memory>

namespace ilavi::db {

struct Worker::Soon {
    std::deque<std::function<void()>> jobs;
    bool scheduled = false;
    bool stopping = false;

    void runAll() {
        scheduled = false;
        while (!jobs.empty() && !stopping) {
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            job();
        }
    }
};

namespace {
// The timeout holds the queue weakly: a worker stopped meanwhile leaves it nothing to run.
void runSoon(void* arg) {
    std::unique_ptr<std::weak_ptr<Worker::Soon>> held(static_cast<std::weak_ptr<Worker::Soon>*>(arg));
    if (auto soon = held->lock()) soon->runAll();
}

// Called before the page's next frame, with the game's own frame after it in the same turn:
// the timeout set here runs once that frame is drawn.
bool framesBegun = false;
void afterThisFrame(void* arg) {
    framesBegun = true;
    emscripten_async_call(runSoon, arg, 0);
}
}  // namespace

Worker::Worker() : soon_(std::make_shared<Soon>()) {}

Worker::~Worker() { stop(true); }

void Worker::post(std::function<void()> job) {
    if (stopping_) return;
    soon_->jobs.push_back(std::move(job));
    if (soon_->scheduled) return;
    soon_->scheduled = true;
    auto* held = new std::weak_ptr<Soon>(soon_);
    if (framesBegun) {
        emscripten_async_call(runSoon, held, 0);
    } else {
        emscripten_async_call(afterThisFrame, held, -1);  // -1: at the next animation frame
    }
}

void Worker::stop(bool runQueued) {
    if (stopping_) return;
    stopping_ = true;
    runQueued_ = runQueued;
    if (runQueued_) soon_->runAll();
    soon_->stopping = true;  // a job that stops its own worker ends the run
    soon_->jobs.clear();
}

void Worker::run() {}

}  // namespace ilavi::db
