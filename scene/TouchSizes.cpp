#include "scene/TouchSizes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace ilavi {

namespace {

// Rounding of the layout: a hundredth of a point short is not a fault.
constexpr float kSlack = 0.01f;

bool overlaps(Rect a, Rect b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }
bool holds(Rect outer, Rect inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

std::string points(float v) {
    char out[16];
    std::snprintf(out, sizeof out, "%.1f", static_cast<double>(v));
    return out;
}

struct Target {
    std::string name;
    Rect screen;  // as much as its list's window shows
};

bool related(const GameObject* a, const GameObject* b) {
    for (const GameObject* o = a; o; o = o->parent())
        if (o == b) return true;
    for (const GameObject* o = b; o; o = o->parent())
        if (o == a) return true;
    return false;
}

struct Walk {
    Walk(const Scene& s, const TouchSizeLimits& l) : scene(s), limits(l) {}

    const Scene& scene;
    const TouchSizeLimits& limits;
    float ratio = scene.pixelRatio();
    const EventSystem* events = EventSystem::of(scene);
    struct List {
        const GameObject* content;
        Rect window;
    };
    std::vector<List> lists;  // the scroll views met so far: their content, and the window showing it
    std::vector<Target> targets;
    std::vector<std::string> faults;

    // `clip`: the window of the list the object lies in (the screen outside any); `inList`: it does.
    void visit(const GameObject& o, Rect clip, bool inList) {
        if (!o.activeSelf()) return;
        if (const auto* group = o.getComponent<CanvasGroup>(); group && group->alpha <= 0) return;
        const Rect r = uiScreenRect(o);
        // What a list's window does not show is not there for the finger, nor what a pop-up
        // covers (the menu under the name dialog): only what a press at its middle reaches.
        if (inList && !overlaps(r, clip)) return;
        const bool shown = r.w > 0 && r.h > 0 && !covered(o, intersectRects(r, clip));
        const auto* widget = o.getComponent<Selectable>();
        // A list's rows are what its stack lays out.
        const bool row = inList && o.parent() && o.parent()->getComponent<VerticalLayoutGroup>();
        if (shown && (row || (widget && widget->enabled()))) {
            targets.push_back({o.name(), intersectRects(r, clip)});
            if (r.h / ratio < limits.height - kSlack)
                faults.push_back(o.name() + ": " + points(r.h / ratio) + " points tall");
        }
        if (const auto* text = o.getComponent<Text>();
            shown && text && text->enabled && text->color.a > 0 && !text->text.empty())
            checkText(o, *text);
        if (const auto* scroll = o.getComponent<ScrollView>(); scroll && scroll->content)
            lists.push_back({&scroll->content->gameObject(), intersectRects(clip, scroll->viewportScreenRect())});
        const auto list = std::find_if(lists.begin(), lists.end(), [&](const List& l) { return l.content == &o; });
        const bool opens = list != lists.end();
        const Rect window = opens ? list->window : clip;
        for (const GameObject* c : o.children()) visit(*c, window, inList || opens);
    }

    bool covered(const GameObject& o, Rect shown) const {
        const GameObject* hit = events ? events->raycast(shown.center()) : nullptr;
        return hit && !related(hit, &o);
    }

    void checkText(const GameObject& o, const Text& text) {
        const UiFrame f = uiFrame(o);
        const float unit = std::abs(f.scale.y);
        float smallest = 0;
        for (const TextPiece& p : text.layout(f.local.w, scene.textMetrics()).pieces)
            if (p.sprite < 0 && !p.text.empty()) smallest = smallest > 0 ? std::min(smallest, p.style.size) : p.style.size;
        if (smallest > 0 && smallest * unit / ratio < limits.text - kSlack)
            faults.push_back(o.name() + ": text " + points(smallest * unit / ratio) + " points");
    }

    void checkGaps() {
        for (std::size_t i = 0; i < targets.size(); ++i)
            for (std::size_t j = i + 1; j < targets.size(); ++j) {
                const Rect a = targets[i].screen, b = targets[j].screen;
                if (holds(a, b) || holds(b, a)) continue;  // a row and its button, a field and its clear button
                const float dx = std::max(b.x - a.xMax(), a.x - b.xMax()), dy = std::max(b.y - a.yMax(), a.y - b.yMax());
                const float gap = std::max(dx, dy) / ratio;
                if (gap < limits.gap - kSlack)
                    faults.push_back(targets[i].name + " and " + targets[j].name + ": " +
                                     (gap < 0 ? "overlap" : points(gap) + " points apart"));
            }
    }
};

}  // namespace

std::vector<std::string> touchSizeFaults(const Scene& scene, const TouchSizeLimits& limits) {
    Walk walk(scene, limits);
    const Rect screen{0, 0, static_cast<float>(scene.screenWidth()), static_cast<float>(scene.screenHeight())};
    for (const GameObject* root : scene.roots())
        if (root->getComponent<Canvas>() && root->activeSelf()) walk.visit(*root, screen, false);
    walk.checkGaps();
    return walk.faults;
}

}  // namespace ilavi
