// Which provinces a practice round asks: drawn by weight, without repeats, so that the ones
// the player misses most come up more often the more they were missed, and the ones not asked
// for longest come back. A province never asked ranks by how little known it is: first the
// provinces outside the best-known set, the smallest by area first (the map asset's areas),
// so a fresh player starts with the small, easily overlooked ones.
#pragma once

#include <string_view>
#include <vector>

#include "rules/FindAsks.h"
#include "rules/MissHistory.h"

namespace ilavi {

class Random;

// A province's weight. A miss raises it, a find lowers it, and it grows with the asks since
// it was last asked; freshRank places a never-asked province (0 the first of them).
double practiceWeight(const ProvinceTally& tally, std::uint32_t askCount, int freshRank);

// The order in which never-asked provinces come: the lesser-known set before the best-known
// one for this way of asking, each smallest first. areas holds km² in plate order.
std::vector<int> freshOrder(FindAsks asks, const std::vector<double>& areas);

// `count` different cityNos for one round, drawn by weight with the seeded random source.
std::vector<int> pickPracticeTargets(const MissHistory& history, FindAsks asks, const std::vector<double>& areas,
                                     int count, Random& random);

// An area as the asset writes it ("13.844 km²", "1.234,5 km²") in km²; 0 for no number.
double areaKm2(std::string_view text);

}  // namespace ilavi
