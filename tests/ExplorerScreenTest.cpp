// The explorer's screen played headless: the province list, the names and regions labels on the
// map, and where those labels stand.
#include <gtest/gtest.h>

#include <cmath>

#include "map/cityScript.h"
#include "modes/ViewMap.h"
#include "platform/anim/Animator.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMetrics.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollView.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

class ExplorerScreen : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void start() { ASSERT_TRUE(game.press("startExplorer")); }
    ViewMap& mode() { return *game.gm().GAMEMODE_ViewMap->getComponent<ViewMap>(); }
    Camera& camera() { return *game.scene().mainCamera(); }
    GameObject* uiSelection() { return EventSystem::of(game.scene())->currentSelectedGameObject(); }
    ScrollView& list() { return *game.findAny("cityListScroll")->getComponent<ScrollView>(); }
    void openList() {
        ASSERT_TRUE(game.press("listButton"));
        game.run(0.3f);
    }
    // The region of the province under a world point ("" over the sea).
    std::string regionAt(Vec2 world) {
        for (GameObject* s : game.gm().map->children())
            if (s->getComponent<HitShape>()->containsWorldPoint(world)) return s->getComponent<cityScript>()->region;
        return {};
    }
    // The labels of a group that are drawn now, with their boxes on screen.
    std::vector<std::pair<const WorldText*, Rect>> drawn(const std::string& group) {
        std::vector<std::pair<const WorldText*, Rect>> out;
        const TextMetrics& metrics = game.scene().textMetrics();
        for (GameObject* o : game.findAny(group)->children()) {
            auto* t = o->getComponent<WorldText>();
            if (!o->activeInHierarchy() || !t->enabled) continue;
            float px = t->size * camera().pixelsPerUnit();
            float w = metrics.width(t->text, px, t->bold);
            Vec2 c = camera().worldToScreenPoint(o->transform().position().xy());
            out.push_back({t, Rect{c.x - w / 2, c.y - px * 0.6f, w, px * 1.2f}});
        }
        return out;
    }

    GameHarness game;
};

}  // namespace

TEST_F(ExplorerScreen, TheListButtonsCaptionFollowsTheListThroughThreePresses) {
    EXPECT_EQ(game.text("listButton"), "Listeyi Aç");
    ASSERT_TRUE(game.press("listButton"));
    EXPECT_EQ(game.text("listButton"), "Listeyi Kapat");
    EXPECT_TRUE(game.isShown("cityListPanel"));
    game.run(0.5f);
    ASSERT_TRUE(game.press("listButton"));
    EXPECT_EQ(game.text("listButton"), "Listeyi Aç");
    EXPECT_TRUE(game.isShown("cityListPanel")) << "still closing";
    game.run(0.5f);
    EXPECT_FALSE(game.isShown("cityListPanel")) << "the closing animation hides the list at its end";
    ASSERT_TRUE(game.press("listButton"));
    EXPECT_EQ(game.text("listButton"), "Listeyi Kapat");
    EXPECT_TRUE(game.isShown("cityListPanel"));
    EXPECT_TRUE(game.findAny("cityListPanel")->getComponent<Animator>()->getBool("open"));
}

TEST_F(ExplorerScreen, TheListHoldsEveryProvinceInPlateOrderAndMarksTheSelectedOne) {
    GameObject* rows = game.findAny("cityListEntries");
    ASSERT_EQ(rows->childCount(), 81);
    EXPECT_EQ(game.text("listEntry01"), "01 Adana");
    EXPECT_EQ(game.text("listEntry34"), "34 İstanbul");
    EXPECT_EQ(game.text("listEntry81"), "81 Düzce");

    openList();
    ASSERT_TRUE(game.press("listEntry06"));
    EXPECT_EQ(mode().selectedCityNo, 5);
    EXPECT_NE(game.text("infoText").find("<b>Ankara</b>"), std::string::npos);
    game.step();
    EXPECT_EQ(uiSelection(), rows->child(5));

    game.tapProvince("Konya");
    EXPECT_EQ(uiSelection(), rows->child(41)) << "a tap on the map marks its row, even out of view";
    EXPECT_EQ(list().scrollOffset(), 0) << "the list is not scrolled to it";

    ASSERT_TRUE(game.press("listEntry06"));
    ASSERT_TRUE(game.press("listEntry06"));
    EXPECT_EQ(mode().selectedCityNo, -1) << "the selected province's row closes its info";
    EXPECT_EQ(game.findAny("infoPanel")->getComponent<Animator>()->currentState(), "infoCloseAnimation");
    EXPECT_EQ(uiSelection(), nullptr);
}

TEST_F(ExplorerScreen, TheListScrollsByDragAndWheelAndIsBackAtItsStartNextTime) {
    openList();
    Vec2 centre = game.screenOf("cityListScroll");
    game.drag(centre + Vec2{0, 300}, centre - Vec2{0, 300});
    game.run(1.0f);
    float dragged = list().scrollOffset();
    EXPECT_GT(dragged, 500);
    game.backend().pointerMove(centre);
    game.backend().wheel(-0.5f);
    game.step();
    EXPECT_GT(list().scrollOffset(), dragged + 100);
    EXPECT_EQ(mode().selectedCityNo, -1) << "scrolling picks nothing";

    ASSERT_TRUE(game.press("viewMapBackButton"));
    EXPECT_FALSE(game.isShown("cityListPanel"));
    EXPECT_EQ(game.text("listButton"), "Listeyi Aç");
    start();
    openList();
    EXPECT_NEAR(list().scrollOffset(), 0, 0.01f);
    EXPECT_EQ(game.text("listButton"), "Listeyi Kapat");
}

TEST_F(ExplorerScreen, NamesAndRegionsChooseWhichLabelsTheMapShows) {
    EXPECT_FALSE(game.isShown("textFolder"));
    EXPECT_NE(game.findAny("textFolder")->parent(), game.gm().map) << "the map's children are its shapes";
    ASSERT_TRUE(game.press("namesButton"));
    EXPECT_EQ(game.text("namesButton"), "İsimleri Gizle");
    EXPECT_TRUE(game.isShown("cityTexts"));
    EXPECT_FALSE(game.isShown("regionTexts"));
    ASSERT_TRUE(game.press("regionButton"));
    EXPECT_EQ(game.text("regionButton"), "Bölgeleri Gizle");
    EXPECT_FALSE(game.isShown("cityTexts"));
    EXPECT_TRUE(game.isShown("regionTexts"));
    ASSERT_TRUE(game.press("namesButton"));
    EXPECT_EQ(game.text("namesButton"), "İsimleri Göster");
    EXPECT_FALSE(game.isShown("textFolder"));
    ASSERT_TRUE(game.press("namesButton"));
    EXPECT_TRUE(game.isShown("regionTexts")) << "the regions' names while the regions are on";

    game.back();
    start();
    EXPECT_FALSE(game.isShown("textFolder"));
    ASSERT_TRUE(game.press("namesButton"));
    EXPECT_TRUE(game.isShown("cityTexts"));
    EXPECT_FALSE(game.isShown("regionTexts"));
}

TEST_F(ExplorerScreen, ProvinceNamesNeverOverlapAndAllCanBeReadFromClose) {
    ASSERT_TRUE(game.press("namesButton"));
    auto whole = drawn("cityTexts");
    EXPECT_GT(whole.size(), 60u) << "most names read at the whole-map view";
    for (std::size_t i = 0; i < whole.size(); ++i)
        for (std::size_t j = i + 1; j < whole.size(); ++j) {
            Rect a = whole[i].second, b = whole[j].second;
            bool apart = a.xMax() <= b.x + 1 || b.xMax() <= a.x + 1 || a.yMax() <= b.y + 1 || b.yMax() <= a.y + 1;
            EXPECT_TRUE(apart) << whole[i].first->text << " runs into " << whole[j].first->text;
        }
    for (auto& [label, box] : whole) EXPECT_GE(box.h / 1.2f, 12.0f) << label->text << " is too small to read";

    game.backend().pointerMove({960, 540});
    game.backend().wheel(5);
    game.step();
    EXPECT_EQ(drawn("cityTexts").size(), 81u) << "every name comes in at the closest zoom";
}

TEST_F(ExplorerScreen, EachRegionsNameLiesInsideItsRegion) {
    ASSERT_TRUE(game.press("regionButton"));
    ASSERT_TRUE(game.press("namesButton"));
    auto labels = drawn("regionTexts");
    ASSERT_EQ(labels.size(), 7u);
    for (auto& [label, box] : labels) {
        std::string region = label->text + " Bölgesi";
        for (Vec2 p : {box.center(), Vec2{box.x, box.center().y}, Vec2{box.xMax(), box.center().y}})
            EXPECT_EQ(regionAt(camera().screenToWorldPoint(p).xy()), region) << label->text;
    }
}
