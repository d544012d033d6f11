// What the canvas paints: an element draws itself into the frame's draw list in the screen
// rectangle the layout gave it, with the alpha of its groups and the look of its widget.
#pragma once

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

class DrawList;
class TextMetrics;

// The common part of two rectangles (empty, at a's corner, when they do not meet).
inline Rect intersectRects(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return {a.x, a.y, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

struct PaintContext {
    DrawList& out;
    Rect rect;          // the element on screen, in pixels
    float unit = 1;     // screen pixels per canvas unit of this element (all scales included)
    float alpha = 1;    // product of the alphas of the groups above, and of a disabled widget
    float shade = 1;    // brightness factor of a pressed widget's own graphic
    Rect clip;          // the visible part of the screen (scroll views clip their content)
    const TextMetrics& metrics;
    double time = 0;    // frame clock, for blinking carets

    Color tint(Color c) const { return {c.r * shade, c.g * shade, c.b * shade, c.a * alpha}; }
};

// Anything on a UI object that paints: graphics, and widgets with a look of their own.
class CanvasElement {
public:
    virtual ~CanvasElement() = default;
    virtual void paint(const PaintContext& ctx) const = 0;
};

// A coloured element. raycastTarget: whether it catches the pointer (and so hides what lies
// beneath from it).
class Graphic : public Component, public CanvasElement {
public:
    Color color = colors::white;
    bool enabled = true;
    bool raycastTarget = true;
};

}  // namespace ilavi
