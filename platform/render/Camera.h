// The orthographic main camera: a view of half-height orthographicSize centred on its object.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

class Camera : public Component {
public:
    ~Camera() override;

    float orthographicSize = 5;
    Color backgroundColor{0.07f, 0.2f, 0.3f, 1};

    // Screen pixels (origin top left, y down) to a world point; z is the camera's own.
    Vec3 screenToWorldPoint(Vec2 screen) const;
    Vec2 worldToScreenPoint(Vec2 world) const;
    // Pixels per world unit at the current view size.
    float pixelsPerUnit() const;
};

}  // namespace ilavi
