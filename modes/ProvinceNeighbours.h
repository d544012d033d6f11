// Which provinces border which: the pairs whose outlines touch (a point of one within a hair of
// a point of the other, as neighbours share their border's points).
#pragma once

#include <vector>

namespace ilavi {

struct MapAsset;

// By cityNo, each province's neighbours in plate order.
std::vector<std::vector<int>> provinceNeighbours(const MapAsset& asset, float gap = 0.01f);

}  // namespace ilavi
