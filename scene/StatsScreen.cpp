// The statistics screen over the menu: a back button and the title at the top; under them, in
// three columns, the games played per mode over the plot of a mode's best times, a bar of each
// region's share of provinces found, and the list of the provinces missed most.
#include <string>

#include "modes/StatsScript.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LinePlot.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShrinkTextToFit.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "rules/Regions.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "shell/BackKeyButton.h"

namespace ilavi {

namespace {

// Layout on the reference canvas; the columns stretch between the top band and the bottom
// margin, so a phone's canvas (850 units tall) and a desktop's (1080) both hold them whole.
constexpr float kMargin = 40;
// Leaves room for the title and back button, one touchMin high below the margin, and 8 units under
// them.
constexpr float kTop = kMargin + theme::touchMin + 8;
constexpr float kBottom = 24;
constexpr float kGap = 16;
constexpr float kGamesWidth = 640, kRegionsWidth = 560, kMissedWidth = 560;
// The columns have fixed widths: 640 + 16 + 560 + 16 + 560 = 1792 units. A change to one must keep
// the sum within the reference canvas.
constexpr float kWidth = kGamesWidth + kGap + kRegionsWidth + kGap + kMissedWidth;
constexpr float kPad = 24;
constexpr float kHeading = 48;
// Comes to 24 + 48 + 12 = 84 units.
constexpr float kBodyTop = kPad + kHeading + 12;  // where a panel's content starts, from its top
constexpr float kGamesShare = 0.32f;             // of the first column, over the plot
// A region's row is 40 + 18 + 6 = 64 units high, so this step leaves 12 between rows. These rows
// do not scroll: seven of them end 84 + 6 * 76 + 64 = 604 units below the panel's top.
constexpr float kRegionStep = 76;
constexpr float kRegionLine = 40;
constexpr float kBarHeight = 18;
constexpr float kAxisWidth = 170;
constexpr int kMissedRows = 10;
// Used both for the value's own width and for the space the caption leaves free, so the two do not
// overlap.
constexpr float kMissedValueWidth = 190;

// An element spanning its parent between anchor fractions, inset by the given units.
GameObject& span(Scene& scene, GameObject& parent, const std::string& name, Vec2 from, Vec2 to, float left, float right,
                 float bottom, float top) {
    GameObject& o = scene.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    // When both anchors share a coordinate, the element has no size of its own in that direction;
    // callers then set sizeDelta and anchoredPosition there after the call.
    rt.anchorMin = from;
    rt.anchorMax = to;
    rt.pivot = {0.5f, 0.5f};
    // The size is added to the span between the anchors, so insets make it negative, and the
    // position moves the centre by half their difference. With left 194 and right 24 in a parent
    // 640 wide, the width is 640 - 218 = 422 and the centre moves by 85, so the edges lie at 194
    // and 616.
    rt.sizeDelta = {-(left + right), -(bottom + top)};
    rt.anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
    return o;
}

Text& heading(Scene& scene, GameObject& panel, const std::string& name, const std::string& text) {
    GameObject& o = span(scene, panel, name, {0, 1}, {1, 1}, kPad, kPad, 0, kPad);
    o.getComponent<RectTransform>()->sizeDelta.y = kHeading;
    // Puts the centre 24 + 24 = 48 units below the panel's top, so the heading covers 24 to 72 and
    // ends 12 above the body.
    o.getComponent<RectTransform>()->anchoredPosition.y = -kPad - kHeading / 2;
    return makeLabel(o, text, theme::bodySize, theme::bodyText, HAlign::Left, true);
}

// A scroll window filling the panel under its heading, whose content grows down.
ScrollView& scrollBody(Scene& scene, GameObject& panel, const std::string& name, float bottom) {
    GameObject& scroll = span(scene, panel, name, {0, 0}, {1, 1}, kPad, kPad, bottom, kBodyTop);
    auto& view = scroll.addComponent<ScrollView>();
    GameObject& viewport = uiFill(scene, scroll, name + "Viewport");
    viewport.addComponent<Image>().color = {0, 0, 0, 0};  // the empty part takes a drag too
    // The view needs both rectangles: the viewport is the fixed window, the content the taller
    // part moved behind it. Callers add their elements to the content, reached through the view
    // handed back.
    view.viewport = viewport.getComponent<RectTransform>();
    RectTransform& content = uiTopBand(scene, viewport, name + "Content", 0);
    content.gameObject().addComponent<VerticalLayoutGroup>();
    view.content = &content;
    return view;
}

// Builds the screen panel by panel and records in StatsScript the objects it will fill. build must
// run first, as it creates the script the panel methods write to. The builder lives only while
// building, so button callbacks copy the script's pointer instead of keeping this. scene is
// initialised from parts and must stay declared after it.
struct StatsBuilder {
    SceneParts& parts;
    Scene& scene = parts.scene;
    StatsScript* stats = nullptr;

    void games(GameObject& column) {
        // Takes the top 32 percent of the column. Half the gap is left here and half at the plot
        // panel's top, which together make kGap.
        GameObject& panel = span(scene, column, "statsGamesPanel", {0, 1 - kGamesShare}, {1, 1}, 0, 0, kGap / 2, 0);
        makePanel(panel);
        heading(scene, panel, "statsGamesHeading", "Oyunlar");
        ScrollView& view = scrollBody(scene, panel, "statsGamesScroll", kPad);
        GameObject& text = uiTopBand(scene, view.content->gameObject(), "statsGamesText", 0).gameObject();
        Text& t = makeLabel(text, "", theme::smallSize, theme::bodyText, HAlign::Left);
        t.valign = VAlign::Top;
        // Shrinks to nothing: the text grows its label, which scrolls in the window; a short text
        // keeps it a row's height, as a list's rows are.
        auto& fit = text.addComponent<ShrinkTextToFit>();
        // Equal limits pin the font size, so a long list of games scrolls instead of getting
        // smaller.
        fit.largest = fit.smallest = theme::smallSize;
        fit.windowHeight = theme::touchMin;
        fit.view = &view;
        stats->gamesText = &text;
    }

    void plot(GameObject& column) {
        // The rest of the first column, reckoned from the same share so that the two panels meet
        // whatever the column's height.
        GameObject& panel = span(scene, column, "statsPlotPanel", {0, 0}, {1, 1 - kGamesShare}, 0, 0, 0, kGap / 2);
        makePanel(panel);
        heading(scene, panel, "statsPlotHeading", "En iyi süre");
        const float chooserTop = kBodyTop;
        const float stepWidth = theme::touchMin;
        GameObject& previous = uiObject(scene, panel, "statsPlotPrevious", {0, 1}, {kPad, -chooserTop},
                                        {stepWidth, theme::touchMin});
        // With the pivot in the top left corner the offsets measure from the panel's corner to the
        // button's. The next button mirrors this at the right.
        previous.getComponent<RectTransform>()->pivot = {0, 1};
        makeButton(scene, previous, "‹", ButtonStyle::Secondary, [s = stats] { s->stepPlot(-1); });
        GameObject& next = uiObject(scene, panel, "statsPlotNext", {1, 1}, {-kPad, -chooserTop},
                                    {stepWidth, theme::touchMin});
        next.getComponent<RectTransform>()->pivot = {1, 1};
        makeButton(scene, next, "›", ButtonStyle::Secondary, [s = stats] { s->stepPlot(1); });
        // Inset on both sides by the padding, a button's width and a gap, so the title stays
        // centred between the two buttons.
        GameObject& title = span(scene, panel, "statsPlotTitle", {0, 1}, {1, 1}, kPad + stepWidth + kGap,
                                 kPad + stepWidth + kGap, 0, 0);
        title.getComponent<RectTransform>()->sizeDelta.y = theme::touchMin;
        title.getComponent<RectTransform>()->anchoredPosition.y = -chooserTop - theme::touchMin / 2;
        makeLabel(title, "", theme::smallSize, theme::bodyText, HAlign::Center, true);

        // The plot starts under the row of buttons, at 84 + touchMin + 16 from the panel's top.
        const float plotTop = chooserTop + theme::touchMin + kGap, captionHeight = 44;
        // The left inset keeps kAxisWidth free for the axis labels and the bottom one keeps the
        // caption's strip, so a change to either moves the plot with it.
        GameObject& area = span(scene, panel, "statsPlotArea", {0, 0}, {1, 1}, kPad + kAxisWidth, kPad,
                                kPad + captionHeight, plotTop);
        auto& track = area.addComponent<Image>();
        track.color = theme::statsBarTrack;
        track.cornerRadius = 8;
        track.raycastTarget = false;
        // The line gets an object of its own inside the area, whose Image serves as its
        // background.
        GameObject& chart = uiFill(scene, area, "statsPlot");
        auto& line = chart.addComponent<LinePlot>();
        line.inset = 14;
        stats->bestColor = theme::statsBestLine;
        stats->gameColor = theme::statsGameDot;

        // Makes a label level with the plot's top edge for anchorY 1 or its bottom edge for 0. The
        // pivot takes the same value, so the label's own edge, not its centre, lies on the plot's
        // edge. Its width of 158 leaves 12 units before the plot.
        auto axis = [&](const std::string& name, float anchorY) -> GameObject& {
            GameObject& o = uiObject(scene, panel, name, {0, anchorY}, {0, 0}, {kAxisWidth - 12, 40});
            auto* rt = o.getComponent<RectTransform>();
            rt->pivot = {0, anchorY};
            rt->anchoredPosition = {kPad, anchorY == 1 ? -plotTop : kPad + captionHeight};
            makeLabel(o, "", theme::smallSize, theme::mutedText, HAlign::Left);
            return o;
        };
        stats->plotTop = &axis("statsPlotSlowest", 1);
        stats->plotBottom = &axis("statsPlotFastest", 0);
        GameObject& caption = span(scene, panel, "statsPlotCaption", {0, 0}, {1, 0}, kPad + kAxisWidth, kPad, 0, 0);
        caption.getComponent<RectTransform>()->sizeDelta.y = captionHeight;
        // The centre lies 24 + 22 - 6 = 40 units up, so the caption covers 18 to 62 and stays 6
        // below the plot, whose bottom is at 68.
        caption.getComponent<RectTransform>()->anchoredPosition.y = kPad + captionHeight / 2 - 6;
        makeLabel(caption, "", theme::smallSize, theme::mutedText);
        // Covers the same space as the buttons and the plot, and is handed to the script along
        // with them.
        GameObject& empty = span(scene, panel, "statsPlotEmpty", {0, 0}, {1, 1}, kPad, kPad, kPad, kBodyTop);
        makeLabel(empty, "Süreli bir oyun bitirdiğinde en iyi süren burada çizilir.", theme::smallSize,
                  theme::mutedText);

        stats->plotTitle = &title;
        stats->plot = &chart;
        stats->plotCaption = &caption;
        stats->plotPrevious = &previous;
        stats->plotNext = &next;
        stats->plotEmpty = &empty;
    }

    void regions(GameObject& column) {
        // The column itself is the panel here, unlike the first column, which holds two.
        makePanel(column);
        heading(scene, column, "statsRegionsHeading", "Bölgelere göre doğruluk");
        // Positions count downwards from the top edge as negative numbers, so a row further down
        // has a smaller y.
        float y = -kBodyTop;
        for (const Region& r : ilavi::regions()) {  // qualified: this builder's regions() hides it
            const std::string name(r.name);
            GameObject& row = span(scene, column, "statsRegion " + name, {0, 1}, {1, 1}, kPad, kPad, 0, 0);
            auto* rt = row.getComponent<RectTransform>();
            // Hanging the row from its top edge lets y be the row's top, without its height
            // entering the sum.
            rt->pivot = {0.5f, 1};
            rt->sizeDelta.y = kRegionLine + kBarHeight + 6;
            rt->anchoredPosition.y = y;
            // The name takes the left 55 percent of the line and the value the rest, so they
            // cannot run into each other's space.
            GameObject& label = span(scene, row, "name", {0, 1}, {0.55f, 1}, 0, 0, 0, 0);
            label.getComponent<RectTransform>()->sizeDelta.y = kRegionLine;
            label.getComponent<RectTransform>()->anchoredPosition.y = -kRegionLine / 2;
            makeLabel(label, name, theme::smallSize, theme::bodyText, HAlign::Left).wrap = false;
            GameObject& value = span(scene, row, "value", {0.55f, 1}, {1, 1}, 0, 0, 0, 0);
            value.getComponent<RectTransform>()->sizeDelta.y = kRegionLine;
            value.getComponent<RectTransform>()->anchoredPosition.y = -kRegionLine / 2;
            makeLabel(value, "—", theme::smallSize, theme::mutedText, HAlign::Right).wrap = false;
            GameObject& bar = span(scene, row, "track", {0, 0}, {1, 0}, 0, 0, 0, 0);
            bar.getComponent<RectTransform>()->sizeDelta.y = kBarHeight;
            bar.getComponent<RectTransform>()->anchoredPosition.y = kBarHeight / 2;
            auto& track = bar.addComponent<Image>();
            track.color = theme::statsBarTrack;
            // Half the height as radius gives the bar round ends; the fill uses the same to fit
            // inside it.
            track.cornerRadius = kBarHeight / 2;
            track.raycastTarget = false;
            // The fill reaches across its track as far as the region's share: its right anchor.
            GameObject& fill = span(scene, bar, "fill", {0, 0}, {0, 1}, 0, 0, 0, 0);
            auto& f = fill.addComponent<Image>();
            f.color = theme::regionFill(name);
            f.cornerRadius = kBarHeight / 2;
            f.raycastTarget = false;
            // Fills and values are added in the order of regions(), so the same index in both
            // lists means the same region.
            stats->regionFills.push_back(&fill);
            stats->regionValues.push_back(&value);
            y -= kRegionStep;
        }
    }

    void missed(GameObject& column) {
        makePanel(column);
        heading(scene, column, "statsMissedHeading", "En çok kaçırdıkların");
        GameObject& content = scrollBody(scene, column, "statsMissedScroll", kPad).content->gameObject();
        auto* stack = content.getComponent<VerticalLayoutGroup>();
        stack->spacing = theme::touchGap;
        for (int i = 0; i < kMissedRows; ++i) {
            GameObject& row = scene.createObject("statsMissed" + std::to_string(i + 1), &content);
            row.addComponent<RectTransform>().sizeDelta = {0, theme::touchMin};
            // The index is copied into the callback and equals the row's place in missedRows,
            // which is how the script knows which row was pressed.
            makeButton(scene, row, "", ButtonStyle::Secondary, [s = stats, i] { s->missedRowPressed(i); },
                       theme::smallSize + 4);
            // Relies on makeButton putting the caption first among the button's children. Its look
            // is changed to that of a list entry, and a name too long for the row ends in an
            // ellipsis instead of wrapping.
            auto* caption = row.child(0)->getComponent<Text>();
            caption->align = HAlign::Left;
            caption->bold = false;
            caption->wrap = false;
            caption->ellipsis = true;
            auto* crt = row.child(0)->getComponent<RectTransform>();
            crt->stretch(0);
            // Leaves 20 units at the left and 190 + 16 = 206 at the right: the width shrinks by
            // 226 and the centre moves by (20 - 206) / 2 = -93.
            crt->sizeDelta = {-(20 + kMissedValueWidth + 16), 0};
            crt->anchoredPosition = {(20 - kMissedValueWidth - 16) / 2, 0};
            GameObject& value = uiObject(scene, row, "value", {1, 0.5f}, {-16, 0}, {kMissedValueWidth, theme::touchMin});
            makeLabel(value, "", theme::smallSize, theme::secondaryText, HAlign::Right).wrap = false;
            stats->missedRows.push_back(&row);
        }
        GameObject& empty = span(scene, column, "statsMissedEmpty", {0, 0}, {1, 1}, kPad, kPad, kPad, kBodyTop);
        makeLabel(empty, "Kaçırdığın bir il yok. Oynadıkça en çok kaçırdığın iller burada sıralanır.",
                  theme::smallSize, theme::mutedText);
        stats->missedEmpty = &empty;
    }

    void build() {
        GameObject& root = uiFill(scene, *parts.canvas, "panelStats");
        root.addComponent<Image>().color = theme::screenBackdrop;
        // The script must exist before the panels are built: their callbacks copy this pointer,
        // and a copy taken earlier would stay null.
        stats = &root.addComponent<StatsScript>();

        GameObject& title = uiObject(scene, root, "statsTitle", {0.5f, 1}, {0, -kMargin}, {900, theme::touchMin});
        makeLabel(title, "İstatistikler", theme::titleSize, theme::bodyText, HAlign::Center, true);
        GameObject& back = uiObject(scene, root, "statsBackButton", {0, 1}, {kMargin, -kMargin}, {220, theme::touchMin});
        makeButton(scene, back, "Geri", ButtonStyle::Secondary, [s = stats] { s->backButtonPressed(); });
        back.addComponent<BackKeyButton>();

        GameObject& frame = scene.createObject("statsColumns", &root);
        auto& rt = frame.addComponent<RectTransform>();
        rt.anchorMin = {0.5f, 0};
        rt.anchorMax = {0.5f, 1};
        // The width is fixed and centred, while the height follows the canvas less the top band
        // and bottom margin. The position moves the centre by half the difference of the two, as
        // in span.
        rt.sizeDelta = {kWidth, -(kTop + kBottom)};
        rt.anchoredPosition = {0, (kBottom - kTop) / 2};
        auto column = [&](const std::string& name, float x, float width) -> GameObject& {
            // Both anchors lie on the frame's left edge, so the width comes from sizeDelta alone;
            // with the pivot also at the left, x is the column's left edge.
            GameObject& c = span(scene, frame, name, {0, 0}, {0, 1}, 0, 0, 0, 0);
            auto* crt = c.getComponent<RectTransform>();
            crt->pivot = {0, 0.5f};
            crt->sizeDelta.x = width;
            crt->anchoredPosition.x = x;
            return c;
        };
        GameObject& first = column("statsFirstColumn", 0, kGamesWidth);
        games(first);
        plot(first);
        // The columns start at 0, 656 and 1232 units, and the last ends at 1232 + 560 = 1792, the
        // frame's full width.
        regions(column("statsRegionsPanel", kGamesWidth + kGap, kRegionsWidth));
        missed(column("statsMissedPanel", kGamesWidth + kGap + kRegionsWidth + kGap, kMissedWidth));
        // Comes last, once the whole screen is assembled; it stays hidden until something
        // activates it.
        root.setActive(false);
    }
};

}  // namespace

void buildStatsScreen(SceneParts& parts) { StatsBuilder{parts}.build(); }

}  // namespace ilavi
