// The browser's frame loop: the page calls a frame at each of its animation frames and the
// game never holds it. This returns at once and the frames go on after the caller returned, so
// everything they use must outlive the call. (An emulated endless loop would unwind the caller's
// stack by a JavaScript exception, which the build's WebAssembly exceptions would take for a
// C++ one and run the destructors of all the frames use.)
// The page may run one frame at once, out of turn, while it handles a touch's release
// (platform/web/page/keyboard.js): what the release opens then opens within the player's gesture.
#include <emscripten.h>

#include "platform/sdl/SdlBackend.h"

namespace ilavi {

namespace {
struct Loop {
    SdlBackend* backend = nullptr;
    SdlBackend::FrameHook hook;
};
Loop running;

void oneFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    loop->backend->frame(loop->hook);
    if (loop->backend->closed()) emscripten_cancel_main_loop();
}
}  // namespace

void SdlBackend::run(const FrameHook& hook) {
    if (!ready()) return;
    running = {this, hook};
    emscripten_set_main_loop_arg(oneFrame, &running, 0, 0);
}

}  // namespace ilavi

extern "C" EMSCRIPTEN_KEEPALIVE void ilavi_web_frame_now() {
    if (ilavi::running.backend && !ilavi::running.backend->closed()) ilavi::oneFrame(&ilavi::running);
}
