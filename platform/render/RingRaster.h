// Fills the inside of closed rings (even-odd: a ring inside another is a hole) in one flat
// colour, row by row across the rings' edges. For a flat-coloured shape this costs a pass over
// its edges and its pixels, where filling its triangulation costs a setup and a walk down the
// rows for every one of thousands of thin triangles. Pixels are sampled at their centres, as
// TriangleRaster samples them, so the two fill the same pixels but for a few along the edges
// (the triangles' corners are snapped to 1/16 pixel).
#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/TriangleRaster.h"

namespace ilavi {

// Each ring point p lands on pixel (origin.x + p.x * scale.x, origin.y - p.y * scale.y), y down.
// Rings with a point that is not finite or beyond fifty million pixels draw nothing.
void fillRings(const PixelTarget& target, const std::vector<std::vector<Vec2>>& rings, Vec2 origin, Vec2 scale,
               Color colour);

}  // namespace ilavi
