/*
 * Walks the active objects under each root that has a Canvas, parents before children, and lists
 * those whose screen rectangle passes the screen's edge. One Walk carries the screen size, the
 * scroll contents to leave out and the results through the recursion.
 */
#include "scene/ScreenWhole.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace ilavi {

namespace {

// Rounding of the layout: half a pixel past the edge is not a cut.
constexpr float kSlack = 0.5f;

// A Selectable counts even with nothing drawn; otherwise one enabled graphic with some alpha is
// enough, and a Text must also hold letters.
bool shows(const GameObject& o) {
    if (o.getComponent<Selectable>()) return true;
    for (const Graphic* g : o.getComponents<Graphic>()) {
        const auto* text = dynamic_cast<const Text*>(g);
        if (g->enabled && g->color.a > 0 && (!text || !text->text.empty())) return true;
    }
    return false;
}

struct Walk {
    float width, height;
    std::vector<const GameObject*> lists;  // the scroll views' contents met so far
    std::vector<std::string> cut;

    void visit(const GameObject& o) {
        // Returning here skips the whole subtree, not just this object.
        if (!o.activeSelf() || std::find(lists.begin(), lists.end(), &o) != lists.end()) return;
        if (const auto* group = o.getComponent<CanvasGroup>(); group && group->alpha <= 0) return;
        // Noted before the children are visited, so that the walk skips the content when it comes
        // to it further down.
        if (const auto* list = o.getComponent<ScrollView>(); list && list->content)
            lists.push_back(&list->content->gameObject());
        const Rect r = uiScreenRect(o);
        // On a screen 1920 wide, a right edge at 1920.5 still passes and one at 1921 is cut.
        if (r.w > 0 && r.h > 0 && shows(o) &&
            (r.x < -kSlack || r.y < -kSlack || r.xMax() > width + kSlack || r.yMax() > height + kSlack))
            cut.push_back(o.name() + " [" + std::to_string(std::lround(r.x)) + " " + std::to_string(std::lround(r.y)) +
                          " " + std::to_string(std::lround(r.w)) + " " + std::to_string(std::lround(r.h)) + "]");
        for (const GameObject* c : o.children()) visit(*c);
    }
};

}  // namespace

std::vector<std::string> elementsCutOff(const Scene& scene) {
    Walk walk{static_cast<float>(scene.screenWidth()), static_cast<float>(scene.screenHeight()), {}, {}};
    for (const GameObject* root : scene.roots())
        if (root->getComponent<Canvas>()) walk.visit(*root);
    return walk.cut;
}

}  // namespace ilavi
