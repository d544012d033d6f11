// The source tree's own assets, which the benchmarks measure wherever they are run from.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "map/MapAsset.h"

namespace ilavi::bench {

inline const std::string kAssetDir = std::string(ILAVI_SOURCE_DIR) + "/assets";

// The shipped map, read once for every benchmark that builds the game.
inline const MapAsset& shippedMap() {
    static const std::optional<MapAsset> map = loadMapAsset(mapAssetFile(kAssetDir));
    if (!map) throw std::runtime_error("cannot read " + mapAssetFile(kAssetDir));
    return *map;
}

}  // namespace ilavi::bench
