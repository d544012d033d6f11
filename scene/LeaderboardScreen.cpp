// The leaderboard screen over the menu: a category chooser (every scored mode's, in a window
// that scrolls), refresh, back, and the list of the fastest 100 records. Also the scene's database handler, which every list uses.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "scene/LeaderboardList.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "scoreboard/DatabaseHandler.h"
#include "scoreboard/ScoreboardScript.h"
#include "shell/BackKeyButton.h"
#include "shell/GameManager.h"

namespace ilavi {

namespace {

constexpr float kMargin = 40;
constexpr float kListWidth = 1400;
constexpr float kCategoryTop = 170;  // from the top of the screen
constexpr float kListTop = kCategoryTop + theme::touchMin + theme::touchGap;
constexpr float kPhoneMargin = 16;
constexpr float kChooserHeadingHeight = 40;
constexpr float kCategoryWidth = 1300;  // wide enough for the longest category's name

struct CategoryChoice {
    std::string handler;  // the button's name
    std::string label;
    std::function<void()> choose;
};

struct ChoiceColumn {
    std::string heading;  // what its categories ask
    std::vector<CategoryChoice> choices;
};

CategoryChoice choiceOf(const ScoredMode& row, std::string caption, ScoreboardScript& script) {
    const ScoredMode* mode = &row;
    return {std::string(row.leaderboardButton), std::move(caption), [&script, mode] { script.chooseMode(*mode); }};
}

// The daily tour's categories (today's), each a line across the columns above them.
std::vector<CategoryChoice> wideChoices(const ScoredModes& modes, ScoreboardScript& script) {
    std::vector<CategoryChoice> lines;
    for (const ScoredMode* row : modes.of(3)) lines.push_back(choiceOf(*row, std::string(row->leaderboardLabel), script));
    return lines;
}

// A column for each way of asking, in the table's order (by name on the left, by plate on the
// right): its find categories, then the elimination ones that ask the same, the whole country's
// and the regions'.
std::vector<ChoiceColumn> choices(const ScoredModes& modes, ScoreboardScript& script) {
    std::vector<const AskTrait*> asked;
    std::vector<ChoiceColumn> columns;
    for (int category : {1, 2})
        for (const ScoredMode* row : modes.of(category)) {
            auto at = std::find(asked.begin(), asked.end(), row->asks);
            if (at == asked.end()) {
                asked.push_back(row->asks);
                columns.push_back({std::string(row->asks ? row->asks->columnHeading : ""), {}});
                at = asked.end() - 1;
            }
            // Under its column's heading a region's tour needs only the region's name.
            const std::string caption = row->region.empty() ? std::string(row->leaderboardLabel)
                                                            : "Bölge Turu: " + std::string(row->region);
            columns[static_cast<std::size_t>(at - asked.begin())].choices.push_back(choiceOf(*row, caption, script));
        }
    return columns;
}

// The chooser, under its button and over the list: the columns' headings, and under them the
// categories in a window that scrolls, as many as there are.
GameObject& categoryPanel(Scene& scene, GameObject& root, const ScoredModes& modes, ScoreboardScript& script) {
    const auto wide = wideChoices(modes, script);
    const auto columns = choices(modes, script);
    std::size_t lines = 0;
    for (const auto& column : columns) lines = std::max(lines, column.choices.size());
    lines += wide.size();
    const float gap = theme::touchGap;
    const float count = static_cast<float>(std::max<std::size_t>(columns.size(), 1));
    const float buttonW = (kListWidth - (count + 1) * gap) / count, buttonH = theme::touchMin;
    const float top = kCategoryTop + buttonH + 8, headings = 12 + kChooserHeadingHeight + 8;
    // The window ends halfway through a line of buttons, so the cut one says there is more.
    const float window = std::min(5.5f * (buttonH + gap), theme::referenceHeight - top - kMargin - headings);
    GameObject& panel = uiObject(scene, root, "buttonPanel", {0.5f, 1}, {0, -top}, {kListWidth, headings + window});
    onPhone(panel).sizeDelta = Vec2{kListWidth, theme::phoneLeastCanvas.y - top - kPhoneMargin};
    makePanel(panel).color = Color::rgb(0x101418, 0.97f);

    for (std::size_t column = 0; column < columns.size(); ++column) {
        const float x = gap + static_cast<float>(column) * (buttonW + gap);
        GameObject& heading = uiObject(scene, panel, "chooserHeading" + std::to_string(column + 1), {0, 1}, {x, -12},
                                       {buttonW, kChooserHeadingHeight});
        heading.getComponent<RectTransform>()->pivot = {0, 1};
        makeLabel(heading, columns[column].heading, theme::smallSize, theme::mutedText, HAlign::Center, true);
    }

    GameObject& view = uiObject(scene, panel, "chooserScroll", {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* frame = view.getComponent<RectTransform>();
    frame->anchorMin = {0, 0};
    frame->anchorMax = {1, 1};
    frame->sizeDelta = {0, -headings};
    frame->anchoredPosition = {0, -headings / 2};
    auto& scroll = view.addComponent<ScrollView>();
    GameObject& viewport = uiFill(scene, view, "Viewport");
    scroll.viewport = viewport.getComponent<RectTransform>();
    viewport.addComponent<Image>().color = {0, 0, 0, 0};  // the gaps between buttons take a drag too
    auto& content = uiTopBand(scene, viewport, "Content", static_cast<float>(lines) * (buttonH + gap));
    scroll.content = &content;

    for (std::size_t line = 0; line < wide.size(); ++line) {
        const CategoryChoice& c = wide[line];
        const float y = -static_cast<float>(line) * (buttonH + gap);
        GameObject& b = uiObject(scene, content.gameObject(), c.handler, {0, 1}, {gap, y}, {kListWidth - 2 * gap, buttonH});
        b.getComponent<RectTransform>()->pivot = {0, 1};
        makeButton(scene, b, c.label, ButtonStyle::Secondary, c.choose, theme::bodySize);
    }
    for (std::size_t column = 0; column < columns.size(); ++column)
        for (std::size_t line = 0; line < columns[column].choices.size(); ++line) {
            const CategoryChoice& c = columns[column].choices[line];
            const float x = gap + static_cast<float>(column) * (buttonW + gap);
            const float y = -static_cast<float>(line + wide.size()) * (buttonH + gap);
            GameObject& b = uiObject(scene, content.gameObject(), c.handler, {0, 1}, {x, y}, {buttonW, buttonH});
            b.getComponent<RectTransform>()->pivot = {0, 1};
            makeButton(scene, b, c.label, ButtonStyle::Secondary, c.choose, theme::bodySize);
        }
    panel.setActive(false);
    return panel;
}

}  // namespace

void buildLeaderboardScreen(SceneParts& parts) {
    Scene& scene = parts.scene;

    GameObject& handler = scene.createObject("DatabaseHandler");
    parts.gameManager->databaseHandler = &handler.addComponent<DatabaseHandler>();
    parts.gameManager->databaseHandler->configNotice = parts.config.configNotice;

    GameObject& root = uiFill(scene, *parts.canvas, "panelLeaderboard");
    root.addComponent<Image>().color = theme::screenBackdrop;
    auto& script = root.addComponent<ScoreboardScript>();

    GameObject& title = uiObject(scene, root, "Title", {0.5f, 1}, {0, -kMargin}, {900, theme::touchMin});
    makeLabel(title, "Liderlik Tablosu", theme::titleSize, theme::bodyText, HAlign::Center, true);

    GameObject& back = uiObject(scene, root, "leaderboardBackButton", {0, 1}, {kMargin, -kMargin}, {220, theme::touchMin});
    makeButton(scene, back, "Geri", ButtonStyle::Secondary, [&script] { script.BtnBack(); });
    back.addComponent<BackKeyButton>();

    GameObject& refresh = uiObject(scene, root, "refreshButton", {1, 1}, {-kMargin, -kMargin}, {220, theme::touchMin});
    makeButton(scene, refresh, "Yenile", ButtonStyle::Secondary, [&script] { script.BtnRefresh(); });

    LeaderboardList list = buildLeaderboardList(scene, root, {0.5f, 1}, {0, -kListTop},
                                                {kListWidth, theme::referenceHeight - kListTop - kMargin});
    // A phone's canvas is about 850 units tall: the list ends as far above its bottom edge.
    onPhone(*list.root).sizeDelta = Vec2{kListWidth, theme::phoneLeastCanvas.y - kListTop - kMargin};

    // The chooser: the button names the category shown; a press opens or closes the list of them.
    GameObject& category =
        uiObject(scene, root, "categoryButton", {0.5f, 1}, {0, -kCategoryTop}, {kCategoryWidth, theme::touchMin});
    const ScoredModes& modes = parts.gameManager->scoredModes;
    GameObject& buttons = categoryPanel(scene, root, modes, script);
    makeButton(scene, category, std::string(modes.of(1).front()->leaderboardLabel), ButtonStyle::Primary,
               [&buttons] { buttons.setActive(!buttons.activeSelf()); });
    GameObject& arrow = uiObject(scene, category, "Arrow", {1, 0.5f}, {-24, 0}, {48, 48});
    makeLabel(arrow, "▾", theme::buttonTextSize, theme::primaryText);
    // Over the foot of the list, under the chooser.
    buildRefusalNotice(scene, root, kMargin, 80);
    // The chooser lies over the list while it is open.
    buttons.setSiblingIndex(root.childCount() - 1);

    script.scrollPanel = list.scrollPanel;
    script.buttonPanel = &buttons;
    script.categoryButton = &category;
    script.loadingText = list.loadingText;
    root.setActive(false);
}

}  // namespace ilavi
