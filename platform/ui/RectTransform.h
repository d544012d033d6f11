// Where a UI element sits: a rectangle placed in its parent's rectangle by anchors, a pivot,
// an anchored position and a size. Units are canvas units (the 1920×1080 reference), y up.
//
// The parent's rectangle is split by anchorMin..anchorMax (fractions of its width and height);
// the element is (anchorMax − anchorMin) × parent size + sizeDelta large, and its pivot (a
// fraction of its own size) sits at anchoredPosition from the anchor point (the point between
// the two anchors at the pivot's fractions). The object's Transform scale applies about the
// pivot and passes to the children, so a scale animation grows an element about its pivot.
//
// Canvas space: screen pixels with y up and the origin at the bottom left of the screen. The
// canvas layout pass (every frame before the pointer is routed, before painting, and on demand)
// arranges layout groups, fits elements to their text and writes every element's pivot into its
// Transform, so that transform().position() of a UI object is its pivot in canvas space. The
// queries here compute from the fields directly, so they are current even between passes
// (except for what a layout group or a fit has yet to change).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

class Canvas;
class GameObject;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Builders' shorthands.
    // Fills the parent, inset by `inset` units on every side.
    RectTransform& stretch(float inset = 0);
    // A fixed-size element whose anchors and pivot are both `anchor` (e.g. {0.5, 1}: top centre).
    RectTransform& place(Vec2 anchor, Vec2 position, Vec2 size);

    // Own rectangle in own units, relative to the pivot.
    Rect rect() const;
    // On screen, in pixels (y down), with every scale on the way.
    Rect screenRect() const;
    Vec2 screenCenter() const { return screenRect().center(); }
    bool containsScreenPoint(Vec2 p) const { return screenRect().contains(p); }
    // The pivot in canvas space.
    Vec2 canvasPosition() const;
    // The canvas this element belongs to (nullptr outside any canvas).
    Canvas* canvas() const;
};

// How one object under a canvas maps to canvas space: its pivot, its scale (canvas pixels per
// own unit) and its own rectangle. Objects without a RectTransform fill their parent.
struct UiFrame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Rect local;
    bool valid = false;

    Rect canvasRect() const;
    Vec2 toCanvas(Vec2 p) const { return {origin.x + p.x * scale.x, origin.y + p.y * scale.y}; }
    Vec2 toLocal(Vec2 canvas) const;
};

// Where an element's pivot goes in its parent (parent's units, relative to the parent's pivot)
// and its own rectangle, given the parent's rectangle. rt == nullptr fills the parent.
struct UiPlacement {
    Vec2 pivotPosition;
    Rect local;
};
UiPlacement placeInParent(const RectTransform* rt, Rect parentLocal);

// The frame of the canvas root and of a child given its parent's frame.
UiFrame canvasRootFrame(const Canvas& canvas);
UiFrame childFrame(const UiFrame& parent, const GameObject& child);
// The frame of any object, walking up to its canvas (invalid outside a canvas).
UiFrame uiFrame(const GameObject& object);
// Canvas space to screen pixels (y flips about the screen height).
Rect canvasToScreen(Rect canvasRect, int screenHeight);
// An object's rectangle on screen (an empty rectangle outside any canvas).
Rect uiScreenRect(const GameObject& object);

}  // namespace ilavi
