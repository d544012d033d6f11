// The numbers of the statistics screen, worked out from the history of answers: how often the
// player found the provinces of each region, and the provinces missed most.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rules/MissHistory.h"

namespace ilavi {

struct RegionAccuracy {
    std::string region;
    int asked = 0;
    int found = 0;
};

// One entry per region of rules/Regions, in its order: the asks of its provinces, however asked.
std::vector<RegionAccuracy> accuracyByRegion(const MissHistory& history);

struct MissedProvince {
    int cityNo = 0;
    int asked = 0;
    int missed = 0;
};

// The provinces missed at least once, the most misses first, then the higher share of misses,
// then in plate order; at most `count`.
std::vector<MissedProvince> mostMissed(const MissHistory& history, std::size_t count);

// A share as a whole percent, rounded half up: 2 of 3 is 67.
int percentOf(int part, int whole);

}  // namespace ilavi
