// Pictures made by code: the three sea backgrounds and the country's outline for the menu.
#pragma once

#include "map/MapAsset.h"
#include "platform/render/Sprite.h"

namespace ilavi {

// A soft vertical gradient from top to bottom with a faint wave pattern, on a square picture.
Sprite seaBackground(Color top, Color bottom);
// The whole country as one shape; its bounds are a square as wide as the map box, so the
// outline keeps its proportions when it is fitted to the view.
Sprite countryOutline(const MapAsset& asset);

}  // namespace ilavi
