/*
 * Converts between screen pixels and world units for a view centred on the camera's object. Both
 * directions use the same scale and flip y, so each undoes the other.
 */
#include "platform/render/Camera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace ilavi {

Camera::~Camera() {
    // A destroyed main camera must not be left behind as a dangling pointer.
    if (scene().mainCamera() == this) scene().setMainCamera(nullptr);
}

float Camera::pixelsPerUnit() const {
    // A screen 600 pixels high at size 5 gives 600 / 10 = 60; a size of zero or less falls back to
    // 1.
    return orthographicSize > 0 ? static_cast<float>(scene().screenHeight()) / (2 * orthographicSize) : 1.0f;
}

Vec3 Camera::screenToWorldPoint(Vec2 screen) const {
    const Scene& s = scene();
    Vec3 c = transform().position();
    float ppu = pixelsPerUnit();
    float w = static_cast<float>(s.screenWidth()), h = static_cast<float>(s.screenHeight());
    return {c.x + (screen.x - w / 2) / ppu, c.y + (h / 2 - screen.y) / ppu, c.z};
}

Vec2 Camera::worldToScreenPoint(Vec2 world) const {
    const Scene& s = scene();
    Vec3 c = transform().position();
    float ppu = pixelsPerUnit();
    float w = static_cast<float>(s.screenWidth()), h = static_cast<float>(s.screenHeight());
    return {w / 2 + (world.x - c.x) * ppu, h / 2 - (world.y - c.y) * ppu};
}

}  // namespace ilavi
