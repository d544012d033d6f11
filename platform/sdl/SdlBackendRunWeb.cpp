// The browser's frame loop: the page calls a frame at each of its animation frames and the
// game never holds it; this returns at once and the frames go on after the caller returned.
// Everything the frames use must outlive this call: the caller's stack stays as it is, since
// the loop is entered the way an endless loop would be (the call does not return to it).
#include <emscripten.h>

#include "platform/sdl/SdlBackend.h"

namespace ilavi {

namespace {
struct Loop {
    SdlBackend* backend;
    SdlBackend::FrameHook hook;
};

void oneFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    loop->backend->frame(loop->hook);
    if (loop->backend->closed()) emscripten_cancel_main_loop();
}
}  // namespace

void SdlBackend::run(const FrameHook& hook) {
    if (!ready()) return;
    static Loop loop;
    loop = {this, hook};
    emscripten_set_main_loop_arg(oneFrame, &loop, 0, 1);
}

}  // namespace ilavi
