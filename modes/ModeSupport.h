// Small steps the find and elimination modes share: switching the camera controller, showing
// objects and panels, reaching a province's shape, and what follows every finished game.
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
// A game (or a practice) is over, its results stored: the device is asked to keep the stores.
void gameFinished(const Scene& scene);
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
