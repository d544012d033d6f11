// The line that closes a practice round: how many of its targets were found, and the two
// provinces the player mixed up most in it ("Bu turda 7/10; en çok karıştırdığın: Bartın,
// Düzce"). Given up first, then more wrong taps; a round with neither says so.
#pragma once

#include <string>
#include <vector>

#include "rules/MissHistory.h"

namespace ilavi {

std::string practiceSummary(const std::vector<Answer>& answers);

}  // namespace ilavi
