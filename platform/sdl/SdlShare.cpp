// A desktop has no share sheet: the text goes onto the clipboard, which SDL keeps offering to
// other programs for as long as the game runs.
#include "platform/sdl/SdlShare.h"

#include <SDL.h>

namespace ilavi {

void SdlShare::share(const std::string& text) {
    outcome_ = SDL_SetClipboardText(text.c_str()) == 0 ? ShareOutcome::Copied : ShareOutcome::Failed;
}

ShareOutcome SdlShare::outcome() { return outcome_; }

std::string SdlShare::pageAddress() const { return {}; }

}  // namespace ilavi
