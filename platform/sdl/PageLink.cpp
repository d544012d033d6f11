// The desktop has no page around the game.
#include "platform/sdl/PageLink.h"

namespace ilavi::page {

bool noticeCoversGame() { return false; }

void tellBackLeavesGame(bool) {}

}  // namespace ilavi::page
