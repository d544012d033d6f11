#include "platform/physics/HitShape.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace ilavi {

bool HitShape::containsWorldPoint(Vec2 world) const { return shape.contains(transform().toLocal(world)); }

Rect HitShape::worldBounds() const {
    Vec2 a = transform().toWorld({shape.bounds.x, shape.bounds.y});
    Vec2 b = transform().toWorld({shape.bounds.xMax(), shape.bounds.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect BoxCollider::worldBounds() const {
    Vec3 s = transform().lossyScale();
    Vec2 c = transform().toWorld(offset);
    float w = std::abs(size.x * s.x), h = std::abs(size.y * s.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace ilavi
