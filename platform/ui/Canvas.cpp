/*
 * Places and paints a canvas subtree in two recursive walks. updateLayout runs first: it sets the
 * root scale, lets finger layouts and text-fitted elements settle their sizes, then layoutNode
 * writes positions from parent to child. paint repeats that layout and sends Painter down the same
 * tree, handing a frame, a press transform and an alpha to the children while a stack of clip
 * rectangles follows the scroll views. Both walks skip inactive children. Enabling and disabling
 * the canvas adds it to and removes it from the scene's overlays.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/DrawList.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FingerLayout.h"
#include "platform/ui/FitToText.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace ilavi {

namespace {

// Parents come before children because a child's place is computed from its parent's finished
// frame. A layout group is arranged before its children are visited, so the walk reads what it
// set. The z position is left as it was; only x and y belong to the layout.
void layoutNode(GameObject& o, const UiFrame& parent) {
    if (auto* group = o.getComponent<VerticalLayoutGroup>()) group->arrange();
    UiPlacement p = placeInParent(o.getComponent<RectTransform>(), parent.local);
    Vec3 lp = o.transform().localPosition();
    o.transform().setLocalPosition({p.pivotPosition.x, p.pivotPosition.y, lp.z});
    Vec3 ls = o.transform().localScale();
    // Scales multiply down the tree: under a parent at 0.5 pixels per unit, a local scale of 2
    // gives a frame of 1 pixel per unit.
    UiFrame f{parent.toCanvas(p.pivotPosition), {parent.scale.x * ls.x, parent.scale.y * ls.y}, p.local, true};
    for (GameObject* c : o.children())
        if (c->activeSelf()) layoutNode(*c, f);
}

// Screen-space scaling about a point, for the pressed look of a widget and what it holds.
struct Affine {
    // The defaults, scale 1 and no shift, leave a rectangle unchanged.
    float s = 1;
    Vec2 t;
    Rect apply(Rect r) const { return {r.x * s + t.x, r.y * s + t.y, r.w * s, r.h * s}; }
    // The point c stays where this transform already put it, and the rest shrinks or grows around
    // it. From the identity, with c.x = 100 and k = 0.9, s becomes 0.9 and t.x becomes 10, so x =
    // 100 stays at 100 and x = 50 moves to 55.
    Affine scaledAbout(Vec2 c, float k) const { return {s * k, {s * c.x * (1 - k) + t.x, s * c.y * (1 - k) + t.y}}; }
};

// The comparisons are strict: rectangles that only share an edge do not overlap.
bool overlaps(Rect a, Rect b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

class Painter {
public:
    Painter(DrawList& out, const Scene& scene)
        : out_(out), metrics_(scene.textMetrics()), screenH_(scene.screenHeight()), time_(scene.time().timeAsDouble()) {
        EventSystem* es = EventSystem::of(scene);
        selected_ = es ? es->currentSelectedGameObject() : nullptr;
        clips_.push_back({0, 0, static_cast<float>(scene.screenWidth()), static_cast<float>(scene.screenHeight())});
    }

    // aff and alpha are passed by value, so what a node changes reaches its descendants but not
    // its siblings.
    void node(GameObject& o, const UiFrame& f, Affine aff, float alpha) {
        Selectable* widget = nullptr;
        ScrollView* scroll = nullptr;
        const Image* image = nullptr;
        std::vector<const CanvasElement*> elements;
        o.forEachComponent([&](Component& c) {
            if (auto* g = dynamic_cast<CanvasGroup*>(&c)) alpha *= g->alpha;
            // The first enabled Selectable and the first enabled ScrollView count, and the first
            // Image whether enabled or not; canvas elements are all collected, in component order.
            if (auto* s = dynamic_cast<Selectable*>(&c); s && !widget && s->enabled()) widget = s;
            if (auto* v = dynamic_cast<ScrollView*>(&c); v && !scroll && v->enabled()) scroll = v;
            if (auto* i = dynamic_cast<const Image*>(&c); i && !image) image = i;
            if (auto* e = dynamic_cast<const CanvasElement*>(&c)) elements.push_back(e);
        });
        // Leaves out the whole subtree. It must stay ahead of the clip push below, so that each
        // push keeps its pop.
        if (alpha <= 0) return;
        Rect screen = canvasToScreen(f.canvasRect(), screenH_);
        float shade = 1;
        if (widget) {
            if (!widget->isInteractable()) {
                alpha *= widget->disabledAlpha;
            } else if (widget->isPressed()) {
                // The shrink is handed on to the children, so a label moves with its pressed
                // button; the shade applies to this object's own elements alone.
                aff = aff.scaledAbout(screen.center(), widget->pressedScale);
                shade = widget->pressedShade;
            }
        }
        screen = aff.apply(screen);
        // Screen pixels per canvas unit here, press included. The absolute value keeps widths and
        // radii positive under a mirrored (negative) scale.
        float unit = std::abs(f.scale.y) * aff.s;
        const Rect clip = clips_.back();
        // Inside a scroll view, what lies wholly outside its window is not drawn.
        if (clips_.size() == 1 || overlaps(screen, clip)) {
            PaintContext ctx{out_, screen, unit, alpha, shade, clip, metrics_, time_};
            for (const CanvasElement* e : elements) e->paint(ctx);
            if (widget && selected_ == &o && widget->selectedMarkWidth > 0) {
                Color mark = widget->selectedMarkColor;
                mark.a *= alpha;
                // The mark follows the rounded corners of the object's image; without an image it
                // is square.
                float radius = image ? image->cornerRadius * unit : 0;
                out_.triangles(roundedRectRing(screen, radius, widget->selectedMarkWidth * unit, mark));
            }
        }
        if (scroll) {
            // Cutting the window to the enclosing clip keeps a nested scroll view from drawing
            // outside the outer one. The press transform is applied first, so the window shrinks
            // with its content.
            Rect view = intersectRects(aff.apply(scroll->viewportScreenRect()), clip);
            clips_.push_back(view);
            out_.pushClip(view);
        }
        // Children are visited even when their parent was outside the clip, since a child may
        // reach beyond its parent's rectangle.
        for (GameObject* c : o.children())
            if (c->activeSelf()) node(*c, childFrame(f, *c), aff, alpha);
        if (scroll) {
            clips_.pop_back();
            out_.popClip();
        }
    }

private:
    DrawList& out_;
    const TextMetrics& metrics_;
    int screenH_;
    double time_;
    GameObject* selected_ = nullptr;
    // The bottom entry is the whole screen, so a size of 1 means no scroll view encloses the node.
    std::vector<Rect> clips_;
};

}  // namespace

Canvas::~Canvas() {
    if (registered_) scene().removeOverlay(this);
}

// On a 1440×1080 screen with the default reference the ratios are 0.75 and 1, so the factor is
// 0.75 and the canvas 1920×1440 units. A missing screen or reference size gives 1, which keeps
// size() from dividing by zero.
float Canvas::scaleFactor() const {
    const Scene& s = scene();
    if (s.screenWidth() <= 0 || s.screenHeight() <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    return std::max(fingerScale(), std::min(static_cast<float>(s.screenWidth()) / referenceResolution.x,
                                            static_cast<float>(s.screenHeight()) / referenceResolution.y));
}

float Canvas::fingerScale() const {
    const Scene& s = scene();
    const auto w = static_cast<float>(s.screenWidth()), h = static_cast<float>(s.screenHeight());
    if (!(finger.belowPoints > 0) || !(finger.unitPoints > 0) || !(w > 0) || !(h > 0) ||
        std::min(w, h) / s.pixelRatio() >= finger.belowPoints)
        return 0;
    float unit = finger.unitPoints * s.pixelRatio();
    if (finger.leastSize.x > 0) unit = std::min(unit, w / finger.leastSize.x);
    if (finger.leastSize.y > 0) unit = std::min(unit, h / finger.leastSize.y);
    return unit;
}

Vec2 Canvas::size() const {
    float f = scaleFactor();
    return {static_cast<float>(scene().screenWidth()) / f, static_cast<float>(scene().screenHeight()) / f};
}

void Canvas::updateLayout() {
    UiFrame root = canvasRootFrame(*this);
    Transform& t = transform();
    t.setLocalPosition({0, 0, t.localPosition().z});
    t.setLocalScale({root.scale.x, root.scale.y, 1});
    // Finger layouts come before text fitting and the walk, so both see the sizes they choose. The
    // index covers the whole scene, hence the check that an element belongs to this canvas.
    const bool fingerSized = fingerScale() > 0;
    for (FingerLayout* f : scene().activeComponents<FingerLayout>())
        if (auto* rt = f->gameObject().getComponent<RectTransform>(); rt && rt->canvas() == this) f->apply(fingerSized);
    // Elements sized by their text first, so that the walk places them at their new size. The
    // scene's index finds the few there are: asking every element would cost more than the walk.
    for (const FitToText* fit : scene().activeComponents<FitToText>())
        if (auto* rt = fit->gameObject().getComponent<RectTransform>(); rt && rt->canvas() == this)
            fit->fit(std::abs(uiFrame(fit->gameObject()).scale.y), scene().textMetrics());
    for (GameObject* c : gameObject().children())
        if (c->activeSelf()) layoutNode(*c, root);
}

void Canvas::forceUpdateCanvases(Scene& scene) {
    // Canvases sit on roots; reading them there works before the scene has loaded, too.
    for (GameObject* root : scene.roots())
        if (root->activeSelf())
            if (auto* c = root->getComponent<Canvas>(); c && c->enabled()) c->updateLayout();
}

void Canvas::paint(DrawList& out) {
    if (!isActiveAndEnabled()) return;
    // Laid out again here, so that changes made since the pointer was routed are painted in their
    // new places.
    updateLayout();
    Painter painter(out, scene());
    UiFrame root = canvasRootFrame(*this);
    for (GameObject* c : gameObject().children())
        if (c->activeSelf()) painter.node(*c, childFrame(root, *c), {}, 1);
}

void Canvas::awake() {
    Scene& s = scene();
    if (EventSystem::of(s)) return;
    bool found = false;
    // An event system becomes the scene's router in its onEnable, so one that has not been enabled
    // yet is missed by of(). Searching the active objects finds it and avoids creating a second.
    s.forEachActiveObject([&](GameObject& o) { found = found || o.getComponent<EventSystem>(); });
    if (!found) s.createObject("EventSystem").addComponent<EventSystem>();
}

void Canvas::onEnable() {
    // registered_ keeps the canvas from being listed twice, and tells the destructor whether an
    // entry is left to remove. A copied canvas starts with it false and registers itself.
    if (registered_) return;
    scene().addOverlay(this);
    registered_ = true;
}

void Canvas::onDisable() {
    if (!registered_) return;
    scene().removeOverlay(this);
    registered_ = false;
}

}  // namespace ilavi
