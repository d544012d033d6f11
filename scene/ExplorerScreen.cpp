// The map explorer's screen: its mode object, the panel with the back, list, mistakes, regions
// and names buttons, the info panel, the province list, the legends of the regions and of the
// mistakes, and the name labels laid over the map.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "map/MapAsset.h"
#include "modes/InfoPanelPlacement.h"
#include "modes/LabelReadability.h"
#include "modes/ViewMap.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Clips.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FitHeightToText.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "shell/BackgroundScript.h"
#include "shell/GameManager.h"

namespace ilavi {

namespace {

// Layout on the reference canvas: back and list at the top left, regions and names at the top
// right (all over the sea), the list down the left edge, the info in the corner that leaves the
// chosen province in sight.
constexpr float kMargin = 24;
constexpr float kButtonHeight = 96;
constexpr float kBackWidth = 210;
constexpr float kListButtonWidth = 330;
constexpr float kRegionButtonWidth = 400;
constexpr float kNamesButtonWidth = 380;
constexpr float kMistakesButtonWidth = 300;
constexpr float kListWidth = 440;
constexpr float kListTop = kMargin + kButtonHeight + kMargin;
constexpr float kListInset = 16;
constexpr float kRowHeight = 96;
constexpr float kRowGap = 10;
constexpr float kInfoWidth = 820;
constexpr float kInfoPadding = 28;
constexpr float kCloseSize = theme::touchMin;

// The legend: the regions in a row along the bottom, in the band the Mediterranean coast
// leaves clear, each a swatch of its fill and its name; on a canvas too narrow for one row it
// takes two. The info panel stands above it while it shows.
constexpr float kLegendRow = 44;
constexpr float kLegendPadding = 14;
constexpr float kSwatch = 28;
constexpr float kSwatchGap = 12;
constexpr float kLegendColumnGap = 32;
// A name drawn at a small pixel size comes out a little wider than measured at the reference
// size (the letters snap to whole pixels): this much room to spare, so none runs into the next.
constexpr float kLegendNameSlack = 1.12f;

// How far a province reaches from p along a line through it: the nearer of its two edges.
float reach(const ProvinceShape& shape, Vec2 p, bool horizontal) {
    float before = std::numeric_limits<float>::max(), after = before;
    for (const auto& polygon : shape.polygons)
        for (const auto& ring : polygon)
            for (std::size_t i = 0; i < ring.size(); ++i) {
                Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
                float pa = horizontal ? a.y : a.x, pb = horizontal ? b.y : b.x, pp = horizontal ? p.y : p.x;
                if ((pa > pp) == (pb > pp)) continue;
                float qa = horizontal ? a.x : a.y, qb = horizontal ? b.x : b.y, q = horizontal ? p.x : p.y;
                float cross = qa + (pp - pa) * (qb - qa) / (pb - pa);
                if (cross >= q)
                    after = std::min(after, cross - q);
                else
                    before = std::min(before, q - cross);
            }
    return std::min(before, after);
}

// Names placed by hand where the label point cannot hold them: İstanbul's point lies on the
// narrow European shore, too tight for a name read at the whole-map view, so its name spans
// the Bosphorus, over both shores of the city, and goes on the map before any other.
struct NameAt {
    const char* name;
    Vec2 at;
    float size;
};
const NameAt kNamesAt[] = {{"İstanbul", {-6.55f, 3.0f}, 0.2f}};

struct Placed {
    WorldText* text;
    Vec2 at;
    float widthPerSize;
    bool first = false;
    Rect box() const {
        float w = widthPerSize * text->size, h = text->size * 1.25f;
        return {at.x - w / 2, at.y - h / 2, w, h};
    }
};

bool overlaps(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

// One label per province at its label point, as large as the province lets it be (a name may
// run a little past a narrow province), then shrunk where it would run into a bigger label, to
// be read only from closer in; a name that cannot be made to fit even so is left off. The sizes
// are worked out the first time the names are shown: measuring every name is the costliest part
// of the explorer's build, and the game's first picture needs none of it.
class ProvinceLabelSizes : public Behaviour {
public:
    const MapAsset* asset = nullptr;

    void awake() override {
        const TextMetrics& metrics = scene().textMetrics();
        std::vector<Placed> labels;
        for (std::size_t i = 0; i < asset->provinces.size(); ++i) {
            const ProvinceShape& p = asset->provinces[i];  // the group's children, in this order
            auto* t = gameObject().child(static_cast<int>(i))->getComponent<WorldText>();
            float perSize = metrics.width(p.name, 100, false) / 100;
            float across = 2 * reach(p, p.labelPoint, true) * 1.2f / std::max(perSize, 0.01f);
            float high = 2 * reach(p, p.labelPoint, false) * 0.8f;
            t->size = std::clamp(std::min(across, high), theme::provinceLabelMin, theme::provinceLabelMax);
            labels.push_back({t, p.labelPoint, perSize});
            for (const NameAt& n : kNamesAt)
                if (p.name == n.name) {
                    t->size = n.size;
                    t->gameObject().transform().setLocalPosition({n.at.x, n.at.y, 0});
                    labels.back().at = n.at;
                    labels.back().first = true;
                }
        }
        std::stable_sort(labels.begin(), labels.end(), [](const Placed& a, const Placed& b) {
            return a.first != b.first ? a.first : a.text->size > b.text->size;
        });
        std::vector<const Placed*> kept;
        for (Placed& l : labels) {
            auto clashes = [&] {
                return std::any_of(kept.begin(), kept.end(), [&](const Placed* k) { return overlaps(k->box(), l.box()); });
            };
            while (clashes() && l.text->size * 0.9f >= theme::provinceLabelFloor) l.text->size *= 0.9f;
            if (clashes())
                l.text->gameObject().setActive(false);
            else
                kept.push_back(&l);
        }
    }
};

LabelReadability& buildProvinceLabels(Scene& scene, GameObject& group, const MapAsset& asset) {
    for (const ProvinceShape& p : asset.provinces) {
        GameObject& o = scene.createObject("label" + p.plate, &group);
        o.transform().setLocalPosition({p.labelPoint.x, p.labelPoint.y, 0});
        auto& t = o.addComponent<WorldText>();
        t.text = p.name;
        t.color = theme::mapLabelText;
        t.haloColor = theme::mapLabelHalo;
    }
    group.addComponent<ProvinceLabelSizes>().asset = &asset;
    auto& readable = group.addComponent<LabelReadability>();
    readable.readablePx = theme::mapLabelReadablePx;
    readable.minScreenPx = theme::mapLabelMinScreenPx;
    return readable;
}

LabelReadability& buildRegionLabels(Scene& scene, GameObject& group, const MapAsset& asset) {
    for (const RegionLabelPoint& r : asset.regions) {
        GameObject& o = scene.createObject(std::string("region ") + r.name, &group);
        o.transform().setLocalPosition({r.at.x, r.at.y, 0});
        auto& t = o.addComponent<WorldText>();
        t.text = r.name;
        t.size = theme::regionLabelSize;
        t.bold = true;
        t.color = theme::mapLabelText;
        t.haloColor = theme::mapLabelHalo;
    }
    // The regions' names are the overview's: close in, the provinces' names take over.
    auto& readable = group.addComponent<LabelReadability>();
    readable.minScreenPx = theme::mapLabelMinScreenPx;
    readable.largestPx = theme::regionLabelLargestPx;
    return readable;
}

// Lays the legend's entries out in as few rows as the canvas's width allows, centred, whenever
// that width changes (a window resized, a phone turned).
class LegendFlow : public Behaviour {
public:
    std::vector<float> widths;  // of each entry, reference units

    void update() override {
        auto* rt = gameObject().getComponent<RectTransform>();
        const Canvas* canvas = rt ? rt->canvas() : nullptr;
        if (!canvas) return;
        const float room = canvas->size().x - 2 * kMargin;
        if (room == laidFor_) return;
        laidFor_ = room;
        std::vector<std::vector<int>> rows(1);
        float x = 0, widest = 0;
        std::vector<float> rowWidth{0};
        for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
            const float w = widths[static_cast<std::size_t>(i)];
            const float need = rows.back().empty() ? w : x + kLegendColumnGap + w;
            if (!rows.back().empty() && need + 2 * kLegendPadding > room) {
                rows.emplace_back();
                rowWidth.push_back(0);
                x = w;
            } else {
                x = need;
            }
            rows.back().push_back(i);
            rowWidth.back() = x;
            widest = std::max(widest, x);
        }
        rt->sizeDelta = {widest + 2 * kLegendPadding, static_cast<float>(rows.size()) * kLegendRow + 2 * kLegendPadding};
        for (std::size_t r = 0; r < rows.size(); ++r) {
            float at = kLegendPadding + (widest - rowWidth[r]) / 2;
            for (int i : rows[r]) {
                auto* item = gameObject().child(i)->getComponent<RectTransform>();
                item->anchoredPosition = {at, -kLegendPadding - static_cast<float>(r) * kLegendRow};
                at += widths[static_cast<std::size_t>(i)] + kLegendColumnGap;
            }
        }
    }

private:
    float laidFor_ = -1;
};

// One entry of a legend: a swatch of `fill` (none for a heading) and its name.
void legendItem(Scene& scene, GameObject& legend, LegendFlow& flow, const std::string& name, const Color* fill,
                bool bold = false) {
    const float nameWidth = scene.textMetrics().width(name, theme::smallSize, bold) * kLegendNameSlack + 4;
    const float width = (fill ? kSwatch + kSwatchGap : 0) + nameWidth;
    flow.widths.push_back(width);
    GameObject& item = uiObject(scene, legend, "legend " + name, {0, 1}, {0, 0}, {width, kLegendRow});
    if (fill) {
        auto& swatch = uiObject(scene, item, "swatch", {0, 0.5f}, {0, 0}, {kSwatch, kSwatch}).addComponent<Image>();
        swatch.color = *fill;
        swatch.cornerRadius = 6;
    }
    GameObject& label = uiObject(scene, item, "name", {1, 0.5f}, {0, 0}, {nameWidth, kLegendRow});
    makeLabel(label, name, theme::smallSize, theme::bodyText, HAlign::Left, bold).wrap = false;
}

void buildRegionLegend(Scene& scene, GameObject& panel, ViewMap& mode, const MapAsset& asset) {
    GameObject& legend = uiObject(scene, panel, "regionLegend", {0.5f, 0}, {0, kMargin}, {0, 0});
    makePanel(legend);
    auto& flow = legend.addComponent<LegendFlow>();
    for (const RegionLabelPoint& r : asset.regions) {
        const Color fill = theme::regionFill(r.name);
        legendItem(scene, legend, flow, r.name, &fill);
    }
    legend.setActive(false);
    mode.regionLegend = &legend;
}

// The scale of the mistakes: its name, each step's share of misses and the grey of a province
// never asked, in the same place as the regions' legend.
void buildMistakeLegend(Scene& scene, GameObject& panel, ViewMap& mode) {
    GameObject& legend = uiObject(scene, panel, "mistakeLegend", {0.5f, 0}, {0, kMargin}, {0, 0});
    makePanel(legend);
    auto& flow = legend.addComponent<LegendFlow>();
    legendItem(scene, legend, flow, "Kaçırma oranı", nullptr, true);
    const int steps = static_cast<int>(theme::mistakeScale.size());
    for (int i = 0; i < steps; ++i) {
        const int from = 100 * i / steps, to = i + 1 == steps ? 100 : 100 * (i + 1) / steps - 1;
        legendItem(scene, legend, flow, "%" + std::to_string(from) + "–" + std::to_string(to),
                   &theme::mistakeScale[static_cast<std::size_t>(i)]);
    }
    legendItem(scene, legend, flow, "Hiç sorulmadı", &theme::mistakeNeverAsked);
    legend.setActive(false);
    mode.mistakeLegend = &legend;
}

// Ends a closing animation by resetting and hiding its object.
void hideAtEnd(AnimatorState& state) {
    state.onEnd.push_back([](Animator& a) {
        if (auto* d = a.gameObject().getComponent<disableActive>()) d->disbleActive();
    });
}

void buildInfoPanel(SceneParts& parts, GameObject& panel, ViewMap& mode) {
    Scene& scene = parts.scene;
    GameObject& info = uiObject(scene, panel, "infoPanel", {1, 0}, {-kMargin, kMargin}, {kInfoWidth, 400});
    // A tap on the facts goes to the province beneath them, which the panel then makes room for:
    // the panel takes no tap but its close button's. The group carries its fades.
    makePanel(info).raycastTarget = false;
    info.addComponent<CanvasGroup>();
    GameObject& label = uiFill(scene, info, "infoText", kInfoPadding);
    RichText& text = makeRichLabel(label, "", theme::bodySize, theme::bodyText, HAlign::Left);
    text.raycastTarget = false;
    auto& fit = info.addComponent<FitHeightToText>();
    fit.text = &text;
    fit.padding = kInfoPadding;

    // Closes it as a second tap on the province does, wherever the province now is.
    GameObject& close = uiObject(scene, info, "infoCloseButton", {1, 1}, {-kInfoPadding / 2, -kInfoPadding / 2},
                                 {kCloseSize, kCloseSize});
    makeButton(scene, close, "×", ButtonStyle::Secondary, [&mode] {
        if (mode.selectedCityNo >= 0) mode.cityClicked(mode.selectedCityNo);
    }, theme::promptSize);

    auto& place = info.addComponent<InfoPanelPlacement>();
    place.mode = &mode;
    place.asset = &parts.asset;
    place.margin = kMargin;
    place.topBand = kListTop;
    place.clearOfList = kMargin + kListWidth + kMargin;
    place.glideSeconds = theme::panelOpenSeconds;

    auto controller = std::make_shared<AnimatorController>();
    controller->addState("infoOpenAnimation", clips::panelOpen(theme::panelOpenSeconds));
    hideAtEnd(controller->addState("infoCloseAnimation", clips::panelClose(theme::panelCloseSeconds)));
    info.addComponent<Animator>(controller);
    info.addComponent<disableActive>();
    info.setActive(false);
    mode.infoPanel = &info;
    mode.infoText = &label;
}

void buildCityList(SceneParts& parts, GameObject& panel, ViewMap& mode) {
    Scene& scene = parts.scene;
    GameObject& list = uiObject(scene, panel, "cityListPanel", {0, 1}, {kMargin, -kListTop}, {kListWidth, 0});
    auto* rt = list.getComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->sizeDelta = {kListWidth, -(kListTop + kMargin)};
    makePanel(list);
    list.addComponent<CanvasGroup>();

    // Child 0 the scroll view, its child 0 the content, whose child 0 holds the rows; the
    // view's and the content's pivots both sit at their tops, so the content at the view's
    // position is the list scrolled to its start.
    GameObject& viewObject = uiFill(scene, list, "cityListScroll", kListInset);
    auto* vrt = viewObject.getComponent<RectTransform>();
    vrt->pivot = {0.5f, 1};
    vrt->anchoredPosition = {0, -kListInset};
    auto& view = viewObject.addComponent<ScrollView>();
    auto& crt = uiTopBand(scene, viewObject, "cityListContent", 0);
    GameObject& content = crt.gameObject();
    view.content = &crt;
    GameObject& rows = uiFill(scene, content, "cityListEntries");
    auto& stack = rows.addComponent<VerticalLayoutGroup>();
    stack.spacing = kRowGap;
    stack.fitHeight = false;
    onPhone(rows).spacing = theme::touchGap;  // a finger's gap between rows

    for (const ProvinceShape& p : parts.asset.provinces) {
        GameObject& row = scene.createObject("listEntry" + p.plate, &rows);
        row.addComponent<RectTransform>().sizeDelta = {0, kRowHeight};
        auto& entry = row.addComponent<ScrollCityButton>();
        entry.viewMap = &mode;
        Button& b = makeButton(scene, row, p.plate + " " + p.name, ButtonStyle::Secondary,
                               [&entry] { entry.ButtonPressed(); }, theme::bodySize);
        b.selectedMarkColor = theme::primary;
        if (auto* caption = row.child(0)->getComponent<Text>()) {
            caption->align = HAlign::Left;
            caption->bold = false;
        }
        row.child(0)->getComponent<RectTransform>()->stretch(0).sizeDelta = {-2 * kMargin, 0};
    }
    crt.sizeDelta.y = stack.contentHeight();
    const float gaps = static_cast<float>(parts.asset.provinces.size() - 1) * (theme::touchGap - kRowGap);
    onPhone(content).sizeDelta = Vec2{crt.sizeDelta.x, crt.sizeDelta.y + gaps};

    const Vec2 aside{-kListWidth / 2, 0};
    const float slide = theme::panelSlideSeconds;
    AnimatorController c = clips::openClose(clips::slide(aside, slide).with(clips::fade(0, 1, slide)),
                                            clips::slide(aside, slide, true).with(clips::fade(1, 0, slide)), "open",
                                            "listOpen", "listClose");
    for (AnimatorState& s : c.states)
        if (s.name == "listClose") hideAtEnd(s);
    list.addComponent<Animator>(std::make_shared<AnimatorController>(std::move(c)));
    list.addComponent<disableActive>();
    list.setActive(false);
    mode.cityListPanel = &list;
}

GameObject& topButton(SceneParts& parts, GameObject& panel, const std::string& name, Vec2 anchor, float x,
                      float width, const std::string& caption, std::function<void()> onClick) {
    GameObject& o = uiObject(parts.scene, panel, name, anchor, {x, -kMargin}, {width, kButtonHeight});
    makeButton(parts.scene, o, caption, ButtonStyle::Secondary, std::move(onClick));
    return o;
}

}  // namespace

void buildExplorerScreen(SceneParts& parts) {
    Scene& scene = parts.scene;

    GameObject& modeObject = scene.createObject("GAMEMODE_ViewMap");
    ViewMap& mode = modeObject.addComponent<ViewMap>();
    mode.colorIcAnadolu = theme::lightened(theme::regionIcAnadolu);
    mode.colorKaradeniz = theme::lightened(theme::regionKaradeniz);
    mode.colorMarmara = theme::lightened(theme::regionMarmara);
    mode.colorEge = theme::lightened(theme::regionEge);
    mode.colorAkdeniz = theme::lightened(theme::regionAkdeniz);
    mode.colorDoguAnadolu = theme::lightened(theme::regionDoguAnadolu);
    mode.colorGuneydoguAnadolu = theme::lightened(theme::regionGuneydoguAnadolu);
    std::copy(theme::mistakeScale.begin(), theme::mistakeScale.end(), mode.mistakeColors.begin());
    mode.neverAskedColor = theme::mistakeNeverAsked;
    mode.mistakesOnColor = theme::primary;
    mode.mistakesOffColor = theme::secondary;
    modeObject.setActive(false);
    parts.gameManager->GAMEMODE_ViewMap = &modeObject;

    GameObject& panel = uiFill(scene, *parts.canvas, "panelViewMap");
    mode.panelViewMap = &panel;
    // First, under the list and the info panel.
    buildRegionLegend(scene, panel, mode, parts.asset);
    buildMistakeLegend(scene, panel, mode);
    buildInfoPanel(parts, panel, mode);
    buildCityList(parts, panel, mode);

    float x = kMargin;
    mode.backButton = &topButton(parts, panel, "viewMapBackButton", {0, 1}, x, kBackWidth, "‹ Menü",
                                 [&mode] { mode.returnMenuButtonPressed(); });
    x += kBackWidth + kMargin;
    mode.listButton = &topButton(parts, panel, "listButton", {0, 1}, x, kListButtonWidth, "Listeyi Aç",
                                 [&mode] { mode.cityListButtonPressed(); });
    mode.namesButton = &topButton(parts, panel, "namesButton", {1, 1}, -kMargin, kNamesButtonWidth, "İsimleri Göster",
                                  [&mode] { mode.showNamesButtonPressed(); });
    mode.regionButton = &topButton(parts, panel, "regionButton", {1, 1}, -(2 * kMargin + kNamesButtonWidth),
                                   kRegionButtonWidth, "Bölgeleri Göster", [&mode] { mode.regionButtonPressed(); });
    // A toggle: its fill says whether the mistakes show.
    mode.mistakesButton = &topButton(parts, panel, "mistakesButton", {1, 1},
                                     -(3 * kMargin + kNamesButtonWidth + kRegionButtonWidth), kMistakesButtonWidth,
                                     "Hatalarım", [&mode] { mode.mistakesButtonPressed(); });
    panel.setActive(false);

    // The labels lie over the map but are not part of it: the map's children are its shapes.
    GameObject& folder = scene.createObject("textFolder");
    folder.transform().setLocalPosition({0, 0, -1});
    GameObject& cityTexts = scene.createObject("cityTexts", &folder);
    LabelReadability& names = buildProvinceLabels(scene, cityTexts, parts.asset);
    GameObject& regionTexts = scene.createObject("regionTexts", &folder);
    LabelReadability& regions = buildRegionLabels(scene, regionTexts, parts.asset);
    // No label shows through a panel's text; with both groups on, a province's name gives way
    // to the region's name over it.
    for (LabelReadability* r : {&names, &regions}) {
        r->canvas = parts.canvas->getComponent<Canvas>();
        r->covers = {mode.infoPanel, mode.cityListPanel, mode.regionLegend, mode.mistakeLegend};
    }
    names.over = &regions;
    regionTexts.setActive(false);
    folder.setActive(false);
    mode.textFolder = &folder;
    mode.cityTexts = &cityTexts;
    mode.regionTexts = &regionTexts;
}

}  // namespace ilavi
