// The root of a screen-space UI: lays its subtree out on a 1920×1080 reference canvas scaled
// to the screen, and paints it over the world in hierarchy order (later siblings on top).
//
// Scaling: the factor is the smaller of width ÷ 1920 and height ÷ 1080, so the whole reference
// rectangle always fits on screen and nothing laid out for it is ever cut off, from 4:3 to
// 21:9; the spare length of the longer side widens (or heightens) the canvas, and elements
// anchored to the edges follow them. (Matching the height alone would cut 480 units off the
// sides of a 4:3 screen.)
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

class Canvas : public Behaviour, public OverlayPainter {
public:
    Canvas() = default;
    Canvas(const Canvas& other) : Behaviour(other), OverlayPainter(), referenceResolution(other.referenceResolution) {}
    ~Canvas() override;

    Vec2 referenceResolution{1920, 1080};

    // Screen pixels per canvas unit.
    float scaleFactor() const;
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
