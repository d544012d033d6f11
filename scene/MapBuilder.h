// Builds the map object from the map asset: 81 province shapes in plate order, each with its
// sprite, hit shape and cityScript, the map box the camera is bounded by, and the loupe that
// magnifies it under a finger held still.
#pragma once

#include "map/MapAsset.h"

namespace ilavi {

class Scene;
class GameObject;

GameObject& buildMap(Scene& scene, const MapAsset& asset);

}  // namespace ilavi
