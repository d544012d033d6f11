// The root of a screen-space UI: lays its subtree out on a 1920×1080 reference canvas scaled
// to the screen, and paints it over the world in hierarchy order (later siblings on top).
//
// Scaling: the factor is the smaller of width ÷ 1920 and height ÷ 1080, so the whole reference
// rectangle always fits on screen and nothing laid out for it is ever cut off, from 4:3 to
// 21:9; the spare length of the longer side widens (or heightens) the canvas, and elements
// anchored to the edges follow them. (Matching the height alone would cut 480 units off the
// sides of a 4:3 screen.) On a small screen, a phone's, the finger rule may make a unit larger
// still, and the canvas smaller than the reference: see FingerRule.
//
// A canvas sits on a root object. It paints as one of the scene's overlays; the pointer reaches
// its widgets through the scene's EventSystem, which the canvas creates when the scene has none.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/Math.h"

namespace ilavi {

class Scene;
class EventSystem;

// A finger is as large on every screen: where the screen's shorter side is under `belowPoints`
// window points (CSS pixels in a page), a canvas unit is at least `unitPoints` points, so that
// what is laid out finger-sized on the reference canvas stays so on a phone. The canvas then
// holds fewer units than the reference, but never fewer than `leastSize`, the smallest canvas
// the screens are laid out for (an upright phone keeps the reference scale's smaller unit).
struct FingerRule {
    float belowPoints = 0;  // 0: no rule
    float unitPoints = 0;
    Vec2 leastSize;
};

// The reference canvas every screen is laid out on, in canvas units; the look's sizes given
// "at 1080 px of screen height" are at its height.
inline constexpr float kReferenceWidth = 1920;
inline constexpr float kReferenceHeight = 1080;

class Canvas : public Behaviour, public OverlayPainter {
public:
    Canvas() = default;
    Canvas(const Canvas& other)
        : Behaviour(other), OverlayPainter(), referenceResolution(other.referenceResolution), finger(other.finger) {}
    ~Canvas() override;

    Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
    FingerRule finger;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Screen pixels per unit the finger rule asks for on this screen; 0 where it asks nothing.
    float fingerScale() const;
    // The canvas in canvas units (at least the reference resolution on each side).
    Vec2 size() const;

    // The layout pass: writes every active element's pivot into its Transform, arranges
    // layout groups and fits elements to their text, so positions read afterwards are current.
    void updateLayout();
    // The layout pass of every canvas of the scene.
    static void forceUpdateCanvases(Scene& scene);

    void paint(DrawList& out) override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool registered_ = false;
};

}  // namespace ilavi
