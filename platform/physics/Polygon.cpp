/*
 * Counts how many ring edges lie to the right of a point; an odd count means inside.
 */
#include "platform/physics/Polygon.h"

#include <limits>

namespace ilavi {

void PolygonShape::computeBounds() {
    // Starts inside out, so the first point sets all four sides.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    bool any = false;
    for (const auto& ring : rings)
        for (Vec2 p : ring) {
            any = true;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    bounds = any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

bool PolygonShape::contains(Vec2 p) const {
    // Uses the stored bounds, so computeBounds() must run after the rings change, or points inside
    // may be turned away.
    if (!bounds.contains(p)) return false;
    bool inside = false;
    for (const auto& ring : rings) {
        std::size_t n = ring.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            Vec2 a = ring[i], b = ring[j];
            // Half-open rule on y so a vertex exactly at p.y is counted once.
            if ((a.y > p.y) != (b.y > p.y)) {
                // Where the edge crosses height p.y. Its ends lie on different sides, so b.y - a.y
                // is not zero. Edge (0,0) to (4,4) at height 1 gives x = 1.
                float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (p.x < x) inside = !inside;
            }
        }
    }
    return inside;
}

}  // namespace ilavi
