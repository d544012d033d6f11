// The browser's frame pacing is the page's own: each animation frame is one frame, never held.
#include "platform/sdl/SdlBackend.h"

namespace ilavi {

bool SdlBackend::pacedFrame(const FrameHook& hook) {
    frame(hook);
    return !closed_;
}

}  // namespace ilavi
