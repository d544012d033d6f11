/*
 * Switches a group's labels on or off each frame. A label must first pass a size test, its letter
 * height in world units against limits converted from pixels, and then a cover test, its estimated
 * screen box against the panels and the labels of the group drawn over it. The boxes that pass
 * stay in shown_, which the group underneath reads in turn, so a group's refresh has to come after
 * that of the group above it.
 */
#include "modes/LabelReadability.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMetrics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ilavi {

namespace {
// Strict comparisons: boxes that merely share an edge do not overlap.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
}  // namespace

void LabelReadability::update() {
    // The group above is refreshed here so that its boxes are this frame's, whichever of the two
    // components updates first.
    if (over && over->isActiveAndEnabled()) over->refresh();
    refresh();
}

void LabelReadability::refresh() {
    shown_.clear();
    Camera* cam = scene().mainCamera();
    // Without a usable camera no box is reported and the labels keep the enabled state they had.
    if (!cam || cam->pixelsPerUnit() <= 0) return;
    const float ppu = cam->pixelsPerUnit();
    const float reference = canvas ? canvas->scaleFactor() : static_cast<float>(scene().screenHeight()) / kReferenceHeight;
    // World units, so that sizes compare directly: with readablePx 12, a scale of 2, minScreenPx
    // 10 and 40 pixels per unit, max(24, 10) / 40 = 0.6.
    const float smallest = std::max(readablePx * reference, minScreenPx) / ppu;
    const float largest = largestPx > 0 ? largestPx * reference / ppu : 0;

    std::vector<Rect> covered;
    for (const GameObject* c : covers)
        if (c && c->activeInHierarchy()) covered.push_back(uiScreenRect(*c));
    // This group's labels give way to those of the group drawn over it, which show as they are.
    if (over && over->isActiveAndEnabled())
        for (const Rect& r : over->shownBoxes()) covered.push_back(r);

    const auto& children = gameObject().children();
    // Widths are cached by child index; -1 marks one not measured yet, and a change in the number
    // of children drops them all.
    if (widthPerSize_.size() != children.size()) widthPerSize_.assign(children.size(), -1);
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* t = children[i]->getComponent<WorldText>();
        if (!t) continue;
        bool on = t->size >= smallest && (largest <= 0 || t->size <= largest) && children[i]->activeSelf();
        if (on) {
            // Measured at size 100 and divided by it, so one measurement serves every zoom and
            // label size.
            if (widthPerSize_[i] < 0) widthPerSize_[i] = scene().textMetrics().width(t->text, 100, t->bold) / 100;
            const Vec2 c = cam->worldToScreenPoint(children[i]->transform().position().xy());
            const float w = widthPerSize_[i] * t->size * ppu, h = t->size * ppu * 1.25f;
            const Rect box{c.x - w / 2, c.y - h / 2, w, h};
            on = std::none_of(covered.begin(), covered.end(), [&](const Rect& r) { return overlap(r, box); });
            if (on) shown_.push_back(box);
        }
        t->enabled = on;
    }
}

}  // namespace ilavi
