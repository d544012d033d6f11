// The desktop's loop: frames one after another on this thread, and a thread for work that can
// overlap the start.
#include "platform/loop/MainLoop.h"

#include <thread>

namespace ilavi {

std::optional<int> runMain(std::unique_ptr<MainCallbacks> callbacks) {
    if (callbacks->init())
        while (callbacks->iterate()) {
        }
    return callbacks->quit();
}

void runBeside(const std::function<void()>& work, const std::function<void()>& meanwhile) {
    std::jthread beside(work);
    meanwhile();
}

}  // namespace ilavi
