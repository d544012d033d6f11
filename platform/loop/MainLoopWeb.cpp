// The browser's loop: the page calls a frame at each of its animation frames and the program
// never holds it. runMain returns at once and the frames go on after the caller returned, so
// the callbacks are kept here for the page's life. (An emulated endless loop would unwind the
// caller's stack by a JavaScript exception, which the build's WebAssembly exceptions would take
// for a C++ one and run the destructors of all the frames use.)
// The page may run one frame at once, out of turn, while it handles a touch's release
// (platform/web/page/keyboard.js): what the release opens then opens within the player's gesture.
#include <emscripten.h>

#include "platform/loop/MainLoop.h"

namespace ilavi {

namespace {

std::unique_ptr<MainCallbacks> running;
bool ended = false;

void oneFrame() {
    if (!running || ended) return;
    if (running->iterate()) return;
    ended = true;
    emscripten_cancel_main_loop();
    running->quit();
}

}  // namespace

std::optional<int> runMain(std::unique_ptr<MainCallbacks> callbacks) {
    if (!callbacks->init()) return callbacks->quit();
    running = std::move(callbacks);
    emscripten_set_main_loop(oneFrame, 0, 0);
    return std::nullopt;
}

// No threads in the page: the work runs first, and nothing waits on anything.
void runBeside(const std::function<void()>& work, const std::function<void()>& meanwhile) {
    work();
    meanwhile();
}

}  // namespace ilavi

extern "C" EMSCRIPTEN_KEEPALIVE void ilavi_web_frame_now() { ilavi::oneFrame(); }
