// A 2D shape that takes presses of the primary pointer. The press goes to the topmost shape
// under the pointer; its release goes to that same shape wherever the pointer is then. Both
// reach the object's behaviours as onPointerDown() / onPointerUp().
#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/Polygon.h"

namespace ilavi {

class HitShape : public Component {
public:
    PolygonShape shape;  // in the object's own units
    bool enabled = true;
    // Among overlapping shapes the higher order wins; on a tie, the later one in the scene.
    int order = 0;

    bool containsWorldPoint(Vec2 world) const;
    Rect worldBounds() const;
};

}  // namespace ilavi
