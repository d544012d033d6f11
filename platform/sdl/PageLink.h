// What the backend and the page around the game in a browser tell each other: whether one of
// the page's notices (the "turn your phone" hint) covers the game. Without a page, on the
// desktop, nothing covers the game.
#pragma once

namespace ilavi::page {

bool noticeCoversGame();

}  // namespace ilavi::page
