// The program's entry as callbacks that the platform's loop drives: init once, iterate once a
// frame, event with each frame's input, quit once at the end. On the desktop the loop is the
// program's own and returns when the run ends; in a browser the page's animation frames call
// iterate after the call that started them has returned. The same callbacks serve both.
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace ilavi {

class Input;

class MainCallbacks {
public:
    virtual ~MainCallbacks() = default;
    // Before any frame; false when there is nothing to run (quit follows at once).
    virtual bool init() = 0;
    // One frame; false ends the run after it.
    virtual bool iterate() = 0;
    // The frame's input, events already fed in, before the frame's tick (the backend calls it
    // from inside iterate); false ends the run before that tick.
    virtual bool event(Input& in) = 0;
    // Once, after the last frame or a failed init: the run's exit status.
    virtual int quit() = 0;
};

// Drives the callbacks, which it keeps until quit. Where the loop is the program's own this
// returns quit's status; in a browser it returns nullopt at once while the page runs the frames
// (or quit's status, when init failed).
std::optional<int> runMain(std::unique_ptr<MainCallbacks> callbacks);

// Runs `work` and `meanwhile` together, `work` on a thread of its own where the platform has
// threads to spare, else `work` first; returns when both are done.
void runBeside(const std::function<void()>& work, const std::function<void()>& meanwhile);

}  // namespace ilavi
