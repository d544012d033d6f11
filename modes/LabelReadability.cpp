/*
 * Switches each child label on or off by comparing its world size with a limit that follows the
 * zoom.
 */
#include "modes/LabelReadability.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace ilavi {

void LabelReadability::update() {
    Camera* cam = scene().mainCamera();
    if (!cam || cam->pixelsPerUnit() <= 0) return;
    // The larger limit wins. At orthographic size 5, 27 reference pixels are 27 / 1080 * 10 = 0.25
    // world units.
    float smallest = std::max(readablePx / 1080.0f * 2 * cam->orthographicSize, minScreenPx / cam->pixelsPerUnit());
    for (GameObject* c : gameObject().children())
        if (auto* t = c->getComponent<WorldText>()) t->enabled = t->size >= smallest;
}

}  // namespace ilavi
