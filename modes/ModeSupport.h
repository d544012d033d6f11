// Small steps the find and elimination modes share: switching the camera controller, showing
// objects and panels, and reaching a province's shape.
#pragma once

#include "platform/engine/Math.h"

namespace ilavi {

class Scene;
class GameObject;
class PanZoom;

namespace modes {

// The main camera's controller, or nullptr.
PanZoom* panZoom(const Scene& scene);
void setPanAndZoom(const Scene& scene, bool on);
void show(GameObject* o, bool on);
// A panel's CanvasGroup alpha and interactable flag.
void setGroup(GameObject* panel, float alpha, bool interactable);
// Whether a screen point lies on a button's rectangle.
bool pointerOver(const GameObject* button, Vec2 pointer);
// The map's child at cityNo.
GameObject* shape(int cityNo);
void setShapeColor(int cityNo, Color color);

}  // namespace modes
}  // namespace ilavi
