// The game's scored modes, one designated-initialiser row each: the six find variants and the
// two elimination modes. A new variant or mode is a new row here.
#pragma once

#include <vector>

#include "rules/ScoredMode.h"

namespace ilavi {

const std::vector<ScoredMode>& gameModes();

}  // namespace ilavi
