// Works out a camera view that shows a box of the world inside a given part of the screen (the
// part no panel covers), as near as it can to the view the player has now.
#pragma once

#include <optional>

#include "platform/engine/Math.h"

namespace ilavi {

struct CameraView {
    Vec2 centre;
    float size = 0;  // the orthographic half height
};

struct ViewBounds {
    Vec2 screen;  // pixels
    float zoomMin = 0, zoomMax = 0;
    Vec2 area;  // the world box the view must stay inside, centred on the origin
};

// The view nearest `now` in which `world` lies inside the screen rectangle `free` (pixels,
// y down): the same size with only a pan when that does it, else the nearest size that does
// (out first, for context, then in). nullopt when no size can.
std::optional<CameraView> frameBox(const Rect& world, const Rect& free, const CameraView& now,
                                   const ViewBounds& bounds);
// The closest view in which `world` lies inside `free`, its middle at the middle of `free` as
// far as the pan limits allow: how a game over part of the map frames that part. nullopt when
// no size can.
std::optional<CameraView> fitBox(const Rect& world, const Rect& free, const ViewBounds& bounds);

}  // namespace ilavi
