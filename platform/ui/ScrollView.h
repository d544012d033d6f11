// A vertical list window: its content element moves up and down under the viewport, dragged
// by the pointer (with a glide after release) or by the wheel, kept inside its range, and is
// drawn clipped to the viewport. Rows outside the viewport take no presses.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

class RectTransform;

class ScrollView : public Behaviour {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // nullptr: the scroll view's own rectangle
    float scrollSensitivity = 600;      // canvas units per unit of wheel (a notch, 0.1, is 60)
    bool inertia = true;
    float decelerationRate = 0.135f;    // share of the glide speed left after one second

    // 1 with the content's top at the viewport's top, 0 scrolled to the bottom.
    float normalizedPosition() const;
    void setNormalizedPosition(float p);
    // How far the content is scrolled down from the top, and how far it can go, in viewport units.
    float scrollOffset() const;
    float scrollRange() const;
    // Moves the content up by `amount` viewport units (negative: down), kept in range.
    void scrollBy(float amount);
    float velocity() const { return velocity_; }
    void stopMovement() { velocity_ = 0; }

    // Scrolls at once so that `target` (an element inside the content) comes to the height at
    // which the content's pivot stands at anchored position 0: the content's anchored position
    // becomes snapPosition(content, target), both read in the scroll view's own coordinates
    // after a layout pass, then kept inside the scroll range, so that a row near the end brings
    // the end of the list to the bottom of the window rather than past it.
    void snapTo(const RectTransform& target);
    static Vec2 snapPosition(Vec2 contentInView, Vec2 targetInView) { return {0, contentInView.y - targetInView.y}; }

    Rect viewportScreenRect() const;

    void update() override;

private:
    friend class EventSystem;
    void beginDrag();
    void drag(float screenDy);
    void endDrag();
    void wheel(float amount);
    // Viewport units per screen pixel, and content-parent units per viewport unit.
    float viewportUnitsPerPixel() const;
    void moveContent(float viewportUnits);

    bool dragging_ = false;
    float velocity_ = 0;  // viewport units per second, positive up
    float dragMoved_ = 0;
};

}  // namespace ilavi
