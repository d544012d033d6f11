/*
 * Tests world points against the polygon, rejecting by bounds before the costlier outline work.
 * containsWorldPoint() brings the point into the shape's own units, while withinWorldDistance()
 * takes the edges out to world units, because one distance would not fit both axes when their
 * scales differ. Both rely on shape.bounds matching the rings.
 */
#include "platform/physics/HitShape.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace ilavi {

bool HitShape::containsWorldPoint(Vec2 world) const {
    const Vec3 p = transform().position(), s = transform().lossyScale();
    // Most shapes are far from a tap: the bounds in world units, with a hair's room for rounding,
    // turn them away before the divisions into the shape's own units.
    const Rect& b = shape.bounds;
    // A negative scale puts x0 right of x1, or y0 above y1, hence the min and max below.
    const float x0 = p.x + b.x * s.x, x1 = p.x + b.xMax() * s.x, y0 = p.y + b.y * s.y, y1 = p.y + b.yMax() * s.y;
    const float room = 1e-4f * (std::abs(x1 - x0) + std::abs(y1 - y0)) + 1e-6f;
    if (world.x < std::min(x0, x1) - room || world.x > std::max(x0, x1) + room || world.y < std::min(y0, y1) - room ||
        world.y > std::max(y0, y1) + room)
        return false;
    return shape.contains({s.x == 0 ? 0 : (world.x - p.x) / s.x, s.y == 0 ? 0 : (world.y - p.y) / s.y});
}

bool HitShape::withinWorldDistance(Vec2 world, float distance) const {
    const Rect b = worldBounds();
    if (world.x < b.x - distance || world.x > b.xMax() + distance || world.y < b.y - distance ||
        world.y > b.yMax() + distance)
        return false;
    if (containsWorldPoint(world)) return true;
    const Vec3 p = transform().position(), s = transform().lossyScale();
    const float d2 = distance * distance;
    for (const auto& ring : shape.rings) {
        // j trails i and starts at the last point, so the closing edge is tested too.
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const Vec2 a{p.x + ring[j].x * s.x, p.y + ring[j].y * s.y}, e{p.x + ring[i].x * s.x, p.y + ring[i].y * s.y};
            const Vec2 ab = e - a, aw = world - a;
            const float len2 = ab.x * ab.x + ab.y * ab.y;
            // Where along the edge the nearest point lies, clamped to its ends. For edge (0,0) to
            // (10,0) and point (12,3), 120/100 clamps to 1, leaving d = (2,3) and a squared
            // distance of 13. A zero-length edge counts as a point.
            const float t = len2 > 0 ? std::clamp((aw.x * ab.x + aw.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
            const Vec2 d = aw - ab * t;
            if (d.x * d.x + d.y * d.y <= d2) return true;
        }
    }
    return false;
}

Rect HitShape::worldBounds() const {
    Vec2 a = transform().toWorld({shape.bounds.x, shape.bounds.y});
    Vec2 b = transform().toWorld({shape.bounds.xMax(), shape.bounds.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace ilavi
