// A game over some of the provinces: the others dimmed and out of play, and the box around the
// ones in play, which the view frames.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace ilavi {

class GameObject;

// The map's provinces outside `inPlay` (map indices) take `dimmed` and no taps; the others are
// left as they are.
void dimOutside(GameObject& map, const std::vector<int>& inPlay, Color dimmed);
// The world box around the provinces' shapes; an empty box for none.
Rect boundsOf(const GameObject& map, const std::vector<int>& cityNos);

}  // namespace ilavi
