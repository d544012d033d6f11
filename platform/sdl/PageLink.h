// What the backend and the page around the game in a browser tell each other: whether one of
// the page's notices (the "turn your phone" hint) covers the game, and whether the back key
// would leave the game (the page then lets the browser's back leave it). Without a page, on
// the desktop, nothing covers the game and nobody is told.
#pragma once

namespace ilavi::page {

bool noticeCoversGame();
void tellBackLeavesGame(bool leaves);

}  // namespace ilavi::page
