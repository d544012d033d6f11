#include "platform/sdl/SdlTextInput.h"

#include <SDL.h>

namespace ilavi {

// SDL's events already carry the text and the keys.
void SdlTextInput::collect(Input&) {}

void SdlTextInput::follow(const TextInputRequest& request) {
    if (request.wanted == shown_.wanted) return;
    if (request.wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    shown_.wanted = request.wanted;
}

}  // namespace ilavi
