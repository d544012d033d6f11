/*
 * Holds stateless helpers that look their object up at each call, through the scene or the
 * GameManager singleton, so callers keep no pointers that could go stale. The camera, the store
 * service and a shape's sprite may be absent, and the step is then skipped. The map helpers do
 * need a living GameManager with its map set.
 */
#include "modes/ModeSupport.h"

#include "map/PanZoom.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/system/SystemServices.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "shell/GameManager.h"

namespace ilavi::modes {

PanZoom* panZoom(const Scene& scene) {
    Camera* cam = scene.mainCamera();
    return cam ? cam->gameObject().getComponent<PanZoom>() : nullptr;
}

void setPanAndZoom(const Scene& scene, bool on) {
    if (PanZoom* pz = panZoom(scene)) pz->panAndZoomOn = on;
}

void gameFinished(const Scene& scene) {
    if (auto* system = scene.service<SystemServices>()) system->askToKeepStores();
}

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Unlike show(), this needs a panel that is not null; one without a CanvasGroup is left as it is.
void setGroup(GameObject* panel, float alpha, bool interactable) {
    if (auto* group = panel->getComponent<CanvasGroup>()) {
        group->alpha = alpha;
        group->interactable = interactable;
    }
}

// A null button counts as not hit, so an optional control can be passed unchecked.
bool pointerOver(const GameObject* button, Vec2 pointer) { return button && uiScreenRect(*button).contains(pointer); }

GameObject* shape(int cityNo) { return GameManager::instance->map->child(cityNo); }

void setShapeColor(int cityNo, Color color) {
    GameObject* o = shape(cityNo);
    if (auto* sprite = o ? o->getComponent<SpriteRenderer>() : nullptr) sprite->color = color;
}

// Writes the caller's selection and start time only when it returns Selected. With 5 selected, a
// tap on 5 gives Confirm and changes nothing; a tap on 8 gives 5 its base colour back, stores 8
// and notes the time. Colouring the new province is left to the caller.
Pick pickProvince(const Scene& scene, int cityNo, int& selectedCityNo, float& startTime,
                  std::initializer_list<const GameObject*> controls) {
    const Vec2 pointer = scene.input().pointerPosition();
    // Tested before the province, or a press on a button lying over the selected province would
    // also confirm it.
    for (const GameObject* control : controls)
        if (pointerOver(control, pointer)) return Pick::Ignored;
    if (cityNo == selectedCityNo) return Pick::Confirm;
    if (selectedCityNo >= 0) setShapeColor(selectedCityNo, GameManager::instance->firstColor);
    selectedCityNo = cityNo;
    startTime = scene.time().time();
    return Pick::Selected;
}

}  // namespace ilavi::modes
