/*
 * Scrolls by changing the content's anchored y and keeps no offset of its own: offset and range
 * are measured afresh from the two rectangles each time. Drags, the wheel and the glide go through
 * scrollBy, which clamps, and then moveContent, which converts units. Drag movement is gathered
 * between updates; update() turns it into a speed and, after release, spends that speed as a
 * glide.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ilavi {

namespace {

struct Geometry {
    float contentTop, contentHeight, viewTop, viewHeight;  // viewport units, y up
};

// Brings both rectangles into the viewport's own units, so that they can be subtracted even when
// the viewport is scaled. False leaves `g` unset, so callers must not read it then.
bool geometry(const ScrollView& sv, Geometry& g) {
    if (!sv.content) return false;
    const GameObject& vpObject = sv.viewport ? sv.viewport->gameObject() : sv.gameObject();
    UiFrame vp = uiFrame(vpObject);
    UiFrame ct = uiFrame(sv.content->gameObject());
    if (!vp.valid || !ct.valid || vp.scale.y == 0) return false;
    Rect c = ct.canvasRect();
    g.contentTop = vp.toLocal({0, c.yMax()}).y;
    g.contentHeight = c.h / std::abs(vp.scale.y);
    g.viewTop = vp.local.yMax();
    g.viewHeight = vp.local.h;
    return true;
}

}  // namespace

float ScrollView::scrollRange() const {
    Geometry g;
    if (!geometry(*this, g)) return 0;
    return std::max(0.0f, g.contentHeight - g.viewHeight);
}

float ScrollView::scrollOffset() const {
    Geometry g;
    if (!geometry(*this, g)) return 0;
    // With y up, content moved upwards has its top above the viewport's, which makes the offset
    // positive.
    return g.contentTop - g.viewTop;
}

float ScrollView::normalizedPosition() const {
    float range = scrollRange();
    // Content that fits the window counts as being at the top; this also avoids dividing by zero.
    if (range <= 0) return 1;
    return std::clamp(1 - scrollOffset() / range, 0.0f, 1.0f);
}

void ScrollView::setNormalizedPosition(float p) {
    // clamp would let NaN through, and it would then stick in the content's position.
    if (std::isnan(p)) return;
    p = std::clamp(p, 0.0f, 1.0f);
    // Content 1000 high in a window of 400 has a range of 600; p = 0.75 asks for offset 150, and
    // the content moves by the difference from the present one.
    moveContent((1 - p) * scrollRange() - scrollOffset());
    velocity_ = 0;
}

void ScrollView::scrollBy(float amount) {
    float offset = scrollOffset();
    float target = std::clamp(offset + amount, 0.0f, scrollRange());
    moveContent(target - offset);
}

void ScrollView::moveContent(float viewportUnits) {
    if (!content || viewportUnits == 0) return;
    const GameObject& vpObject = viewport ? viewport->gameObject() : gameObject();
    UiFrame vp = uiFrame(vpObject);
    GameObject* parent = content->gameObject().parent();
    UiFrame cp = parent ? uiFrame(*parent) : UiFrame{};
    if (!vp.valid || !cp.valid || cp.scale.y == 0) return;
    // anchoredPosition is in the parent's units: 10 viewport units at scale 2 are 20 units in a
    // parent at scale 1.
    content->anchoredPosition.y += viewportUnits * vp.scale.y / cp.scale.y;
}

void ScrollView::snapTo(const RectTransform& target) {
    if (!content) return;
    Canvas::forceUpdateCanvases(scene());
    UiFrame view = uiFrame(gameObject());
    Vec2 a = view.toLocal(uiFrame(content->gameObject()).origin);
    Vec2 b = view.toLocal(uiFrame(target.gameObject()).origin);
    content->anchoredPosition = snapPosition(a, b);
    // A scroll by zero moves nothing in range but pulls an offset outside it back to the nearest
    // end.
    scrollBy(0);
    velocity_ = 0;
}

Rect ScrollView::viewportScreenRect() const {
    return uiScreenRect(viewport ? viewport->gameObject() : gameObject());
}

float ScrollView::viewportUnitsPerPixel() const {
    UiFrame vp = uiFrame(viewport ? viewport->gameObject() : gameObject());
    return vp.valid && vp.scale.y != 0 ? 1 / std::abs(vp.scale.y) : 0;
}

void ScrollView::beginDrag() {
    dragging_ = true;
    velocity_ = 0;
}

void ScrollView::drag(float screenDy) {
    // Screen y grows downwards: a finger moving up pulls the content up.
    float amount = -screenDy * viewportUnitsPerPixel();
    float before = scrollOffset();
    scrollBy(amount);
    // Counts the movement that really happened, so pulling against an end builds up no speed.
    dragMoved_ += scrollOffset() - before;
}

void ScrollView::endDrag() { dragging_ = false; }

void ScrollView::wheel(float amount) {
    // Stops a running glide, which would otherwise go on adding to the wheel's step.
    velocity_ = 0;
    scrollBy(-amount * scrollSensitivity);
}

void ScrollView::update() {
    float dt = scene().time().deltaTime();
    if (dragging_) {
        // The speed of the last frames of the drag, smoothed, is what the glide starts with.
        if (dt > 0) velocity_ = lerp(velocity_, dragMoved_ / dt, std::min(1.0f, dt * 10));
        // Each update takes only the movement since the last one. The smoothing weight is dt * 10:
        // in a frame of 0.02 s, 6 units are a speed of 300, and a velocity of 0 rises by a fifth
        // of that, to 60.
        dragMoved_ = 0;
        return;
    }
    dragMoved_ = 0;
    if (!inertia || velocity_ == 0 || dt <= 0) {
        velocity_ = 0;
        return;
    }
    // Raising the rate to the power dt makes the slowdown over a second the same at any frame
    // rate.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::abs(velocity_) < 1) {
        velocity_ = 0;
        return;
    }
    float before = scrollOffset();
    scrollBy(velocity_ * dt);
    if (scrollOffset() == before) velocity_ = 0;  // hit an end
}

}  // namespace ilavi
