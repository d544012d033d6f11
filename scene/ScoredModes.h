// The game's scored modes, one designated-initialiser row each: the six find variants, the
// two elimination modes, the fourteen region tours (seven regions, by name and by plate) and
// the daily tour. A new variant or mode is a new row here.
#pragma once

#include <vector>

#include "rules/ScoredMode.h"

namespace ilavi {

const std::vector<ScoredMode>& gameModes();

}  // namespace ilavi
