// The page keeps window.ilaviPage (platform/web/page/page.js): `covered` while one of its
// notices lies over the canvas, and `backLeavesGame(on)` for what the game tells it.
#include <emscripten.h>

#include "platform/sdl/PageLink.h"

namespace ilavi::page {

bool noticeCoversGame() { return EM_ASM_INT({ return window.ilaviPage && window.ilaviPage.covered ? 1 : 0; }) != 0; }

void tellBackLeavesGame(bool leaves) {
    EM_ASM({ if (window.ilaviPage) window.ilaviPage.backLeavesGame($0 != 0); }, leaves ? 1 : 0);
}

}  // namespace ilavi::page
