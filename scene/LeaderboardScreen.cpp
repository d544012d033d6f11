// The leaderboard screen over the menu: a category chooser, refresh, back, and the list of the
// fastest 100 records. Also the scene's database handler, which every list uses.
#include <array>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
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

struct CategoryChoice {
    const char* handler;  // the button's name
    const char* label;
    void (ScoreboardScript::*choose)();
};

// Two columns: the find categories by name on the left, by plate on the right, the elimination
// ones at the bottom of each.
const std::array<CategoryChoice, 8> kChoices{{
    {"BtnBulSehirKolay", "Bul: Şehir Adı (Kolay)", &ScoreboardScript::BtnBulSehirKolay},
    {"BtnBulSehirOrta", "Bul: Şehir Adı (Orta)", &ScoreboardScript::BtnBulSehirOrta},
    {"BtnBulSehirZor", "Bul: Şehir Adı (Zor)", &ScoreboardScript::BtnBulSehirZor},
    {"BtnEliminasyonSehir", "Eliminasyon: Şehir Adı", &ScoreboardScript::BtnEliminasyonSehir},
    {"BtnBulPlakaKolay", "Bul: Plaka (Kolay)", &ScoreboardScript::BtnBulPlakaKolay},
    {"BtnBulPlakaOrta", "Bul: Plaka (Orta)", &ScoreboardScript::BtnBulPlakaOrta},
    {"BtnBulPlakaZor", "Bul: Plaka (Zor)", &ScoreboardScript::BtnBulPlakaZor},
    {"BtnEliminasyonPlaka", "Eliminasyon: Plaka", &ScoreboardScript::BtnEliminasyonPlaka},
}};

GameObject& categoryPanel(Scene& scene, GameObject& root, ScoreboardScript& script) {
    const float gap = theme::touchGap;
    const float buttonW = (kListWidth - 3 * gap) / 2, buttonH = theme::touchMin;
    const float panelH = 4 * buttonH + 5 * gap;
    GameObject& panel = uiObject(scene, root, "buttonPanel", {0.5f, 1}, {0, -(kCategoryTop + buttonH + 8)},
                                 {kListWidth, panelH});
    makePanel(panel).color = Color::rgb(0x101418, 0.97f);
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        const auto& c = kChoices[i];
        const float column = static_cast<float>(i / 4), line = static_cast<float>(i % 4);
        GameObject& b = uiObject(scene, panel, c.handler, {0, 1},
                                 {gap + column * (buttonW + gap), -(gap + line * (buttonH + gap))}, {buttonW, buttonH});
        b.getComponent<RectTransform>()->pivot = {0, 1};
        makeButton(scene, b, c.label, ButtonStyle::Secondary, [&script, choose = c.choose] { (script.*choose)(); },
                   theme::bodySize);
    }
    panel.setActive(false);
    return panel;
}

}  // namespace

void buildLeaderboardScreen(SceneParts& parts) {
    Scene& scene = parts.scene;

    GameObject& handler = scene.createObject("DatabaseHandler");
    parts.gameManager->databaseHandler = &handler.addComponent<DatabaseHandler>();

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
                                                {kListWidth, 1080 - kListTop - kMargin});

    // The chooser: the button names the category shown; a press opens or closes the eight.
    GameObject& category = uiObject(scene, root, "categoryButton", {0.5f, 1}, {0, -kCategoryTop}, {900, theme::touchMin});
    GameObject& buttons = categoryPanel(scene, root, script);
    makeButton(scene, category, "Bul: Şehir Adı (Kolay)", ButtonStyle::Primary,
               [&buttons] { buttons.setActive(!buttons.activeSelf()); });
    GameObject& arrow = uiObject(scene, category, "Arrow", {1, 0.5f}, {-24, 0}, {48, 48});
    makeLabel(arrow, "▾", theme::buttonTextSize, theme::primaryText);
    // The chooser lies over the list while it is open.
    buttons.setSiblingIndex(root.childCount() - 1);

    script.scrollPanel = list.scrollPanel;
    script.buttonPanel = &buttons;
    script.categoryButton = &category;
    script.loadingText = list.loadingText;
    root.setActive(false);
}

}  // namespace ilavi
