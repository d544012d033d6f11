// Draws a sprite in the world with a colour; higher sorting orders draw on top.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

namespace ilavi {

class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color = colors::white;
    int sortingOrder = 0;
    bool enabled = true;
    // Borders of a mesh sprite, a fixed width in screen pixels at any zoom.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;

    // The sprite's bounds in world units.
    Rect worldBounds() const;
};

// A line of text placed in the world: its size is in world units, so it grows with the zoom.
class WorldText : public Component {
public:
    std::string text;
    float size = 0.2f;  // letter height in world units
    Color color = colors::black;
    Color haloColor{1, 1, 1, 0};  // drawn around the letters when its alpha is above 0
    bool bold = false;
    bool enabled = true;
    int sortingOrder = 100;
};

}  // namespace ilavi
