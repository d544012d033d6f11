// Closing a finished find game: the end button's work.
#include "modes/SelectionScript.h"

namespace ilavi {

// The summary, the local record and the leaderboard of the end screen come here; until then
// the end button, shown after the last round, leaves the finished round on screen.
void SelectionScript::endGameButtonPressed() {}

}  // namespace ilavi
