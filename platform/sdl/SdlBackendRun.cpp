// The desktop's frame pacing: frames wait for the display's vsync or, without one, sleep out the
// rest of a 60 Hz frame.
#include <SDL.h>

#include "platform/sdl/SdlBackend.h"

namespace ilavi {

bool SdlBackend::pacedFrame(const FrameHook& hook) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    const bool drawn = frame(hook);
    // Without a present to wait for, frames keep their pace by sleeping.
    if (ready() && !closed_ && (!vsync() || !drawn)) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        if (spent < kFallbackFrameSeconds) SDL_Delay(static_cast<Uint32>((kFallbackFrameSeconds - spent) * 1000.0));
    }
    return !closed_;
}

}  // namespace ilavi
