/*
 * Gives a sprite's rectangle in its own units, from its mesh when it has one, else from the
 * picture size centred on the origin.
 */
#include "platform/render/Sprite.h"

#include <limits>

namespace ilavi {

void Mesh::computeBounds() {
    // With no points the extremes would keep their starting values and give a negative size.
    if (triangles.empty()) {
        bounds = {};
        return;
    }
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (Vec2 p : triangles) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bounds = {x0, y0, x1 - x0, y1 - y0};
}

Rect Sprite::bounds() const {
    if (mesh) return mesh->bounds;
    return {-pictureSize.x / 2, -pictureSize.y / 2, pictureSize.x, pictureSize.y};
}

}  // namespace ilavi
