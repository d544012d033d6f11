/*
 * Tells a tap on a province from a drag by comparing the camera's position at press and at
 * release, and passes taps to the running mode. The number it reports is the object's place among
 * its siblings, so the order of the map's children has to match the catalogue's.
 */
#include "map/cityScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "shell/GameManager.h"
#include "shell/ModeBehaviour.h"

namespace ilavi {

namespace {
// Without a camera both readings are the origin, so a press and release count as a tap.
Vec3 cameraPosition(const Scene& scene) {
    Camera* cam = scene.mainCamera();
    return cam ? cam->transform().position() : Vec3{};
}
}  // namespace

void cityScript::start() { cityNo = gameObject().siblingIndex(); }

void cityScript::onPointerDown() { firstCamPosition = cameraPosition(scene()); }

void cityScript::onPointerUp() {
    Vec3 d = cameraPosition(scene()) - firstCamPosition;
    // The float nearest to 1e-10: the camera moved less than 0.00001 units.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f) reportTap();
}

void cityScript::reportTap() {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->isMapClickable || !isCityClickable) return;
    if (gm->script) gm->script->cityClicked(cityNo);
}

void cityScript::destroy() { scene().destroy(gameObject()); }

Sequence cityScript::wrongChoiceAnim() {
    SpriteRenderer* sprite = gameObject().getComponent<SpriteRenderer>();
    return Sequence()
        .then([sprite] {
            if (sprite) sprite->color = colors::red;
        })
        .wait(0.2f)
        .then([sprite] {
            // The base colour is read when the wait ends and comes from the game manager, not from
            // the sprite's colour before the flash.
            if (sprite && GameManager::instance) sprite->color = GameManager::instance->firstColor;
        });
}

}  // namespace ilavi
