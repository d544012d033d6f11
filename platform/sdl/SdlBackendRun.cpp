// The desktop's frame loop: frames one after another, paced by the display's vsync or, without
// one, by sleeping out the rest of a 60 Hz frame.
#include <SDL.h>

#include "platform/sdl/SdlBackend.h"

namespace ilavi {

void SdlBackend::run(const FrameHook& hook) {
    if (!ready()) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!closed_) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const bool drawn = frame(hook);
        // Without a present to wait for, frames keep their pace by sleeping.
        if (!closed_ && (!vsync() || !drawn)) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
            if (spent < kFallbackFrameSeconds)
                SDL_Delay(static_cast<Uint32>((kFallbackFrameSeconds - spent) * 1000.0));
        }
    }
}

}  // namespace ilavi
