/*
 * Zooms through the camera's PanZoom while a button is held. The press switches off PanZoom's own
 * input handling, so fixedUpdate calls zoom and clampToLimits itself; the release tops up a short
 * press and hands control back.
 */
#include "map/zoomButtonScript.h"

#include "map/PanZoom.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "shell/GameManager.h"

namespace ilavi {

namespace {
PanZoom* panZoom(const Scene& s) {
    Camera* cam = s.mainCamera();
    return cam ? cam->gameObject().getComponent<PanZoom>() : nullptr;
}
}  // namespace

void zoomButtonScript::buttonDown() {
    GameManager* gm = GameManager::instance;
    // Saved before it is cleared below, so a map that took no taps before the press takes none
    // after it.
    clickableBeforePressed = gm->isMapClickable;
    buttonHeldDown = true;
    if (PanZoom* pz = panZoom(scene())) {
        sizeAtPress = scene().mainCamera()->orthographicSize;
        pz->panAndZoomOn = false;
    }
    gm->isMapClickable = false;
}

void zoomButtonScript::fixedUpdate() {
    if (!buttonHeldDown) return;
    PanZoom* pz = panZoom(scene());
    if (!pz) return;
    float step = pz->buttonZoomSpeed * (zoomIn ? 0.1f : -0.1f);
    pz->zoom(scene().mainCamera()->transform().position(), step);
    pz->clampToLimits();
}

void zoomButtonScript::buttonUp() {
    PanZoom* pz = panZoom(scene());
    if (pz && buttonHeldDown) {
        const float size = scene().mainCamera()->orthographicSize;
        // Pressed at size 5 with factor 0.8, zooming in must reach 4: if the steps got to 4.7, the
        // remaining 0.7 is applied now. Zooming out from 4 must reach 5.
        const float least = zoomIn ? sizeAtPress * tapZoomFactor : sizeAtPress / tapZoomFactor;
        if (zoomIn ? size > least : size < least) {
            pz->zoom(scene().mainCamera()->transform().position(), size - least);
            pz->clampToLimits();
        }
    }
    // PanZoom flings only when it has samples, so this release can't start a glide.
    if (pz) pz->positions.clear();
    buttonHeldDown = false;
    if (pz) pz->panAndZoomOn = true;
    GameManager::instance->isMapClickable = clickableBeforePressed;
}

}  // namespace ilavi
