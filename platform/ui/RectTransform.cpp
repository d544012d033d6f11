/*
 * Computes where UI elements sit from their anchors, pivots, sizes and scales. uiFrame() climbs to
 * the nearest canvas, then comes back down, with placeInParent() and childFrame() turning each
 * parent's frame into its child's. Nothing is cached, so each query repeats the walk. Results are
 * in canvas space, y up, until canvasToScreen() flips them.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"

namespace ilavi {

RectTransform& RectTransform::stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    // With the anchors at the parent's corners, sizeDelta is added to the parent's size: an inset
    // of 10 in a parent 300 wide gives 280.
    sizeDelta = {-2 * inset, -2 * inset};
    return *this;
}

RectTransform& RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

Rect RectTransform::rect() const { return uiFrame(gameObject()).local; }
Rect RectTransform::screenRect() const { return uiScreenRect(gameObject()); }
Vec2 RectTransform::canvasPosition() const { return uiFrame(gameObject()).origin; }
Canvas* RectTransform::canvas() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

Rect UiFrame::canvasRect() const {
    Vec2 a = toCanvas({local.x, local.y});
    Vec2 b = toCanvas({local.x + local.w, local.y + local.h});
    // A negative scale swaps the corners, so they are put in order again.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 UiFrame::toLocal(Vec2 p) const {
    // A zero scale has no inverse; that axis gives 0 instead of dividing by zero.
    return {scale.x == 0 ? 0 : (p.x - origin.x) / scale.x, scale.y == 0 ? 0 : (p.y - origin.y) / scale.y};
}

UiPlacement placeInParent(const RectTransform* rt, Rect parentLocal) {
    if (!rt) return {{0, 0}, parentLocal};
    Vec2 lo{parentLocal.x + rt->anchorMin.x * parentLocal.w, parentLocal.y + rt->anchorMin.y * parentLocal.h};
    Vec2 hi{parentLocal.x + rt->anchorMax.x * parentLocal.w, parentLocal.y + rt->anchorMax.y * parentLocal.h};
    Vec2 size{hi.x - lo.x + rt->sizeDelta.x, hi.y - lo.y + rt->sizeDelta.y};
    Vec2 anchorPoint{lerp(lo.x, hi.x, rt->pivot.x), lerp(lo.y, hi.y, rt->pivot.y)};
    // The stretched element above, in a parent running from 0 to 300, has its pivot at 150 and a
    // local x of -140, so it covers 10 to 290.
    return {anchorPoint + rt->anchoredPosition, {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y}};
}

UiFrame canvasRootFrame(const Canvas& canvas) {
    float s = canvas.scaleFactor();
    Vec2 size = canvas.size();
    return {{0, 0}, {s, s}, {0, 0, size.x, size.y}, true};
}

UiFrame childFrame(const UiFrame& parent, const GameObject& child) {
    UiPlacement p = placeInParent(child.getComponent<RectTransform>(), parent.local);
    Vec3 ls = child.transform().localScale();
    // The parent's scale places the pivot, while the child's own scale enters just the new frame,
    // so scaling a child leaves its pivot in place.
    return {parent.toCanvas(p.pivotPosition), {parent.scale.x * ls.x, parent.scale.y * ls.y}, p.local, true};
}

UiFrame uiFrame(const GameObject& object) {
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        // Stops before adding the canvas object, whose frame comes from canvasRootFrame() and not
        // from a RectTransform.
        if ((canvas = o->getComponent<Canvas>())) break;
        chain.push_back(o);
    }
    if (!canvas) return {};
    UiFrame f = canvasRootFrame(*canvas);
    // The chain was gathered from the object upwards, and each frame needs its parent's, so it is
    // walked backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = childFrame(f, **it);
    return f;
}

Rect canvasToScreen(Rect r, int screenHeight) {
    // The top edge becomes y: on a screen 1080 high, a rectangle at y 100 and 50 high starts at
    // 930.
    return {r.x, static_cast<float>(screenHeight) - r.y - r.h, r.w, r.h};
}

Rect uiScreenRect(const GameObject& object) {
    UiFrame f = uiFrame(object);
    if (!f.valid) return {};
    return canvasToScreen(f.canvasRect(), object.scene().screenHeight());
}

}  // namespace ilavi
