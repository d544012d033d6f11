#include "scene/LeaderboardList.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"

namespace ilavi {

namespace {

constexpr float kInset = 16;  // between the frame's edge and the rows
constexpr float kCellPad = 24;

// The three columns of a row or of the header: rank and name take what the other two leave.
void columns(Scene& scene, GameObject& row, const char* rankName, const char* score, const char* time,
             float size, Color color, bool bold) {
    const float right = theme::leaderboardScoreWidth + theme::leaderboardTimeWidth + kCellPad;
    GameObject& name = scene.createObject("RankName", &row);
    auto& n = name.addComponent<RectTransform>();
    n.anchorMin = {0, 0};
    n.anchorMax = {1, 1};
    n.sizeDelta = {-(kCellPad + right), 0};
    n.anchoredPosition = {(kCellPad - right) / 2, 0};
    Text& nameLabel = makeLabel(name, rankName, size, color, HAlign::Left, bold);
    nameLabel.wrap = false;
    nameLabel.ellipsis = true;

    GameObject& sc = uiObject(scene, row, "Score", {1, 0.5f}, {-(theme::leaderboardTimeWidth + kCellPad), 0},
                              {theme::leaderboardScoreWidth, theme::leaderboardRowHeight});
    makeLabel(sc, score, size, color, HAlign::Center, bold).wrap = false;

    GameObject& tm = uiObject(scene, row, "Time", {1, 0.5f}, {-kCellPad, 0},
                              {theme::leaderboardTimeWidth, theme::leaderboardRowHeight});
    makeLabel(tm, time, size, color, HAlign::Right, bold).wrap = false;
}

}  // namespace

LeaderboardList buildLeaderboardList(Scene& scene, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    LeaderboardList list;
    GameObject& root = uiObject(scene, parent, "leaderboardList", anchor, position, size);
    makePanel(root);
    list.root = &root;

    auto& h = uiTopBand(scene, root, "Header", theme::leaderboardHeaderHeight);
    GameObject& header = h.gameObject();
    h.sizeDelta.x = -2 * kInset;
    h.anchoredPosition = {0, -kInset / 2};
    columns(scene, header, "Sıra - Ad", "Puan", "Süre", theme::smallSize, theme::leaderboardHeaderText, true);

    // The window under the header. A scroll view clips everything below it, so the header
    // and the loading label lie beside it, not inside.
    auto below = [&](const std::string& name) -> GameObject& {
        GameObject& o = scene.createObject(name, &root);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {-2 * kInset, -(theme::leaderboardHeaderHeight + 1.5f * kInset)};
        r.anchoredPosition = {0, -(theme::leaderboardHeaderHeight + kInset / 2) / 2};
        return o;
    };
    GameObject& view = below("leaderboardScroll");
    auto& scroll = view.addComponent<ScrollView>();
    list.view = &view;

    // Frame, viewport and content stand between the scroll view and the rows: it is found
    // four levels above the row template.
    GameObject& frame = uiFill(scene, view, "Frame");
    GameObject& viewport = uiFill(scene, frame, "Viewport");
    scroll.viewport = viewport.getComponent<RectTransform>();
    // The empty part of the window still takes a drag.
    viewport.addComponent<Image>().color = {0, 0, 0, 0};

    auto& c = uiTopBand(scene, viewport, "Content", 0);
    GameObject& content = c.gameObject();
    auto& layout = content.addComponent<VerticalLayoutGroup>();
    layout.spacing = theme::leaderboardRowGap;
    // A phone's rows are a finger apart and a finger tall, as every target there is.
    onPhone(content).spacing = theme::touchGap;
    layout.paddingBottom = kInset;
    scroll.content = &c;

    GameObject& row = scene.createObject("scrollPanel", &content);
    row.addComponent<RectTransform>().sizeDelta = {0, theme::leaderboardRowHeight};
    onPhone(row).sizeDelta = Vec2{0, theme::touchMin};
    auto& fill = row.addComponent<Image>();
    fill.color = theme::leaderboardRow;
    fill.cornerRadius = 14;
    columns(scene, row, "", "", "", theme::bodySize, theme::leaderboardRowText, false);
    row.setActive(false);
    list.scrollPanel = &row;

    GameObject& loading = below("loadingText");
    makeLabel(loading, "Yükleniyor...", theme::bodySize, theme::bodyText);
    list.loadingText = &loading;
    return list;
}

}  // namespace ilavi
