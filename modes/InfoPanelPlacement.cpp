/*
 * Keeps the info panel of the selected province in the screen corner where it hides the least of
 * the map. update measures the interface, scores the four corners by the label points each would
 * cover, and anchors the panel in the best one. If the province or a neighbour is still out of
 * sight after a new selection, the view glides to the space left free. Rectangles are in screen
 * pixels with y growing downwards; margins and the panel's size are in canvas units and are
 * multiplied by the scale.
 */
#include "modes/InfoPanelPlacement.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>

#include "map/MapAsset.h"
#include "map/PanZoom.h"
#include "modes/ProvinceNeighbours.h"
#include "modes/ViewMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace ilavi {

namespace {

// World units on each side of a label point: about half a province's name, at its largest.
constexpr Vec2 kNameRoom{0.5f, 0.2f};

// A rectangle without width contains nothing, which is how a legend that is not shown drops out of
// the tests. pad widens the rectangle on every side, and its edges count as inside.
bool inside(const Rect& r, Vec2 p, float pad) {
    return r.w > 0 && p.x >= r.x - pad && p.x <= r.xMax() + pad && p.y >= r.y - pad && p.y <= r.yMax() + pad;
}

}  // namespace

InfoPanelPlacement::Layout InfoPanelPlacement::layout() const {
    Layout l;
    l.screen = {static_cast<float>(scene().screenWidth()), static_cast<float>(scene().screenHeight())};
    if (GameObject* parent = gameObject().parent()) {
        UiFrame f = uiFrame(*parent);
        if (f.valid && f.scale.x > 0) l.scale = f.scale.x;
    }
    l.listOpen = mode->cityListPanel && mode->cityListPanel->activeInHierarchy();
    if (GameObject* legend = mode->shownLegend()) l.legend = uiScreenRect(*legend);
    if (auto* rt = gameObject().getComponent<RectTransform>()) l.panel = rt->sizeDelta;
    return l;
}

// Corners are numbered 0 bottom right, 1 bottom left, 2 top right, 3 top left. Bottom corners rest
// above the legend when there is one, and left corners move clear of an open list. With scale 2,
// margin 10, a panel 100 wide and a screen of 1000, the right-hand x is 1000 - 20 - 200 = 780.
Rect InfoPanelPlacement::cornerRect(const Layout& l, int corner) const {
    const float s = l.scale, w = l.panel.x * s, h = l.panel.y * s;
    const bool right = corner % 2 == 0, bottom = corner < 2;
    const float x = right ? l.screen.x - margin * s - w : (l.listOpen ? clearOfList : margin) * s;
    const float floor = l.legend.w > 0 ? l.legend.y - margin * s : l.screen.y - margin * s;
    const float y = bottom ? floor - h : topBand * s;
    return {x, y, w, h};
}

// Tells whether the interface other than the panel covers a point: the screen's rim, the top band,
// the open list or the legend. The panel itself is tested separately in update.
bool InfoPanelPlacement::hidden(const Layout& l, Vec2 p) const {
    const float pad = margin * l.scale / 2;
    if (p.x < pad || p.y < topBand * l.scale + pad || p.x > l.screen.x - pad || p.y > l.screen.y - pad) return true;
    if (l.listOpen && p.x < clearOfList * l.scale + pad) return true;
    return inside(l.legend, p, pad);
}

std::vector<int> InfoPanelPlacement::shownWith(int cityNo) {
    // Worked out on first use and then kept, as long as the result is not empty.
    if (neighbours_.empty()) neighbours_ = provinceNeighbours(*asset);
    // The province itself must come first: bringIntoView takes the first entry alone when the
    // neighbours do not fit.
    std::vector<int> out{cityNo};
    if (cityNo < static_cast<int>(neighbours_.size())) {
        const auto& n = neighbours_[static_cast<std::size_t>(cityNo)];
        out.insert(out.end(), n.begin(), n.end());
    }
    return out;
}

void InfoPanelPlacement::place(const Layout& l, int corner) {
    corner_ = corner;
    placed_ = cornerRect(l, corner);
    auto* rt = gameObject().getComponent<RectTransform>();
    const bool right = corner % 2 == 0, bottom = corner < 2;
    const Vec2 at{right ? 1.0f : 0.0f, bottom ? 0.0f : 1.0f};
    // With anchor and pivot in the same corner, the panel grows away from that corner when its
    // text changes size. In the right-hand case above, an edge at 980 gives 980 / 2 - 1000 / 2 =
    // -10, the margin inwards.
    rt->anchorMin = rt->anchorMax = rt->pivot = at;
    // The same corner in the canvas's own units, measured from that corner.
    rt->anchoredPosition = {right ? placed_.xMax() / l.scale - l.screen.x / l.scale : placed_.x / l.scale,
                            bottom ? (l.screen.y - placed_.yMax()) / l.scale : -placed_.y / l.scale};
}

// Relies on corner_ and placed_, so place has to run first.
void InfoPanelPlacement::bringIntoView(const Layout& l, const std::vector<int>& cities) {
    Camera* cam = scene().mainCamera();
    PanZoom* pz = cam ? cam->gameObject().getComponent<PanZoom>() : nullptr;
    if (!pz) return;
    // The screen the interface leaves, then the larger part of it beside or over the panel.
    const float pad = margin * l.scale;
    float left = (l.listOpen ? clearOfList * l.scale : 0) + pad, top = topBand * l.scale + pad;
    float right = l.screen.x - pad, bottom = (l.legend.w > 0 ? l.legend.y : l.screen.y) - pad;
    const Rect p = placed_;
    Rect beside = corner_ % 2 == 0 ? Rect{left, top, p.x - pad - left, bottom - top}
                                   : Rect{p.xMax() + pad, top, right - p.xMax() - pad, bottom - top};
    Rect over = corner_ < 2 ? Rect{left, top, right - left, p.y - pad - top}
                            : Rect{left, p.yMax() + pad, right - left, bottom - p.yMax() - pad};
    // Compared by area, and a tie goes to the space beside the panel.
    const Rect free = beside.w * beside.h >= over.w * over.h ? beside : over;
    if (!(free.w > 0 && free.h > 0)) return;
    // The province and its neighbours if they can be shown there without closing in much more
    // than the province alone needs (one at the map's edge may need a close view to clear the
    // list): else the province alone.
    auto boxOf = [&](std::size_t take) {
        // The limits start inside out, so the first point replaces all four.
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (std::size_t i = 0; i < take && i < cities.size(); ++i) {
            Vec2 q = asset->provinces[static_cast<std::size_t>(cities[i])].labelPoint;
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        }
        // With room about each point for the province's name.
        return Rect{x0 - kNameRoom.x, y0 - kNameRoom.y, x1 - x0 + 2 * kNameRoom.x, y1 - y0 + 2 * kNameRoom.y};
    };
    const std::optional<CameraView> all = pz->viewShowing(boxOf(cities.size()), free);
    const std::optional<CameraView> one = pz->viewShowing(boxOf(1), free);
    // A smaller size is a closer view. If the province alone needs 4, the group is shown down to a
    // size of 3; below that the province is shown alone. If neither view exists, the map stays
    // put.
    if (all && (!one || all->size >= one->size * 0.75f))
        pz->glideTo(*all, glideSeconds);
    else if (one)
        pz->glideTo(*one, glideSeconds);
}

void InfoPanelPlacement::update() {
    if (!mode || !asset || !gameObject().getComponent<RectTransform>()) return;
    const int city = mode->selectedCityNo;
    if (city < 0 || city >= static_cast<int>(asset->provinces.size())) {
        // Forgets the last province, so that selecting the same one again counts as new.
        placedFor_ = -1;
        return;
    }
    Camera* cam = scene().mainCamera();
    if (!cam) return;
    const Layout l = layout();
    const bool legendShown = l.legend.w > 0;
    const bool fresh = city != placedFor_;
    // Camera movement is not among these tests, so the panel does not jump between corners while
    // the player pans or zooms.
    if (!fresh && l.listOpen == listWasOpen_ && legendShown == legendWasShown_ && l.screen == screenWas_) {
        place(l, corner_);  // the text's height may have changed
        return;
    }
    placedFor_ = city;
    listWasOpen_ = l.listOpen;
    legendWasShown_ = legendShown;
    screenWas_ = l.screen;

    const std::vector<int> keep = shownWith(city);
    auto screenOf = [&](int c) {
        return cam->worldToScreenPoint(asset->provinces[static_cast<std::size_t>(c)].labelPoint);
    };
    const float pad = margin * l.scale / 2;
    int best = 0;
    // Pairs compare by their first number, so a corner scoring {0, 5} beats one scoring {1, 0}:
    // covering the province or a neighbour outweighs covering any number of others.
    std::pair<int, int> bestScore{std::numeric_limits<int>::max(), 0};
    for (int corner = 0; corner < 4; ++corner) {
        const Rect r = cornerRect(l, corner);
        // First what it hides of the province and its neighbours, then of the rest.
        std::pair<int, int> score{0, 0};
        for (int c : keep) score.first += inside(r, screenOf(c), pad);
        for (std::size_t c = 0; c < asset->provinces.size(); ++c)
            score.second += inside(r, screenOf(static_cast<int>(c)), 0);
        // Only a strictly better score replaces the best, so equal corners go to the lowest
        // number, bottom right first.
        if (score < bestScore) bestScore = score, best = corner;
    }
    place(l, best);
    // When only the list, the legend or the screen size changed, the panel may switch corners but
    // the player's view of the map is left alone.
    if (!fresh) return;
    const bool allInSight = std::none_of(
        keep.begin(), keep.end(), [&](int c) { return hidden(l, screenOf(c)) || inside(placed_, screenOf(c), pad); });
    if (!allInSight) bringIntoView(l, keep);
}

}  // namespace ilavi
