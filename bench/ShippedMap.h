// The source tree's own assets, which the benchmarks measure wherever they are run from.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "map/MapAsset.h"
#include "platform/assets/AssetFolder.h"

namespace ilavi::bench {

inline const AssetFolder kAssets{std::string(ILAVI_SOURCE_DIR) + "/assets"};

// The shipped map, read once for every benchmark that builds the game.
inline const MapAsset& shippedMap() {
    static std::string why;
    static const std::optional<MapAsset> map = loadMapAsset(kAssets, why);
    if (!map) throw std::runtime_error("cannot read the map: " + why);
    return *map;
}

}  // namespace ilavi::bench
