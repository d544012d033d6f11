// The find variants as the running game's table of scored modes gives them: find mode n is the
// row of category 1 with mode number n.
#pragma once

#include <vector>

#include "rules/ScoredMode.h"

namespace ilavi {

using FindVariant = ScoredMode;

// The find rows, in the table's order; empty before the game manager has its table.
std::vector<const FindVariant*> findVariants();
// The row of find mode gameMode; null for a number that is none.
const FindVariant* findVariant(int gameMode);

}  // namespace ilavi
