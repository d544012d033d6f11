/*
 * Takes a sprite's bounds to world units through two opposite corners; min and abs keep the size
 * non-negative if the corners swap.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/engine/GameObject.h"

namespace ilavi {

Rect SpriteRenderer::worldBounds() const {
    Rect b = sprite.bounds();
    Vec2 a = transform().toWorld({b.x, b.y});
    Vec2 c = transform().toWorld({b.x + b.w, b.y + b.h});
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
}

}  // namespace ilavi
