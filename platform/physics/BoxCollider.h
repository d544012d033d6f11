// An axis-aligned box on an object, in the object's own units: a region that behaviours read
// (a bound, a limit), moved and scaled with the object. It takes no pointer presses.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

class BoxCollider : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset{0, 0};

    // The box in world units: centred on the object (plus offset), scaled by it.
    Rect worldBounds() const;
};

}  // namespace ilavi
