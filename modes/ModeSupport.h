// Small steps the find and elimination modes share: switching the camera controller, showing
// objects and panels, reaching a province's shape, and what follows every finished game.
#pragma once

#include <initializer_list>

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

// What a tap on a province does to a round's selection.
enum class Pick {
    Ignored,   // the pointer lay on one of the controls over the map: the press was theirs
    Confirm,   // the selected province again: it is confirmed, as by the OK button
    Selected,  // a new selection, noted at `startTime`; the one before it has its base colour back
};
Pick pickProvince(const Scene& scene, int cityNo, int& selectedCityNo, float& startTime,
                  std::initializer_list<const GameObject*> controls);

}  // namespace modes
}  // namespace ilavi
