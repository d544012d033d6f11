// A 2D shape that takes presses of the primary pointer. The press goes to the topmost shape
// under the pointer (or, on no shape, to the one whose reach holds it); its release goes to
// that same shape wherever the pointer is then. Both reach the object's behaviours as
// onPointerDown() / onPointerUp().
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
    // A press on no shape at all, this many window points or less from this one (a finger's
    // miss is as wide on any screen), goes to it when no other shape is that near: a forgiving
    // edge for small shapes by a narrow sea. 0: none.
    float reachPoints = 0;

    bool containsWorldPoint(Vec2 world) const;
    // Whether a world point lies on the shape or within `distance` world units of its edge.
    bool withinWorldDistance(Vec2 world, float distance) const;
    Rect worldBounds() const;
};

}  // namespace ilavi
