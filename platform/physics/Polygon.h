// Point-in-polygon for shapes made of several rings (outer boundaries, holes, islands),
// by the even-odd rule, with a bounding-box prefilter.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace ilavi {

struct PolygonShape {
    std::vector<std::vector<Vec2>> rings;  // closed implicitly; orientation does not matter
    Rect bounds;

    void computeBounds();
    // Even-odd over all rings: inside an outer ring and not in one of its holes.
    bool contains(Vec2 p) const;
};

}  // namespace ilavi
