/*
 * Maps the box's centre through the object's transform and scales its size.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace ilavi {

Rect BoxCollider::worldBounds() const {
    Vec3 s = transform().lossyScale();
    Vec2 c = transform().toWorld(offset);
    // A negative scale mirrors the object; abs keeps the extents positive.
    float w = std::abs(size.x * s.x), h = std::abs(size.y * s.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace ilavi
