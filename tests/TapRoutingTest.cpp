// A tap belongs to what it went down on: a press on a button, panel or list never reaches the
// map beneath it (but for the explorer's facts, which make room for the province tapped through
// them), whether its press and release arrive in two frames or, as a window delivers a quick
// tap, in one. Every case is played both ways.
#include <gtest/gtest.h>

#include <string>

#include "modes/EliminationScript.h"
#include "modes/SelectionScript.h"
#include "modes/ViewMap.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

using TapFrames = GameHarness::TapFrames;
constexpr int kAnkara = 5, kKirsehir = 39, kKonya = 41;

class TapRouting : public ::testing::TestWithParam<TapFrames> {
protected:
    void SetUp() override { game.setTapFrames(GetParam()); }

    // The province whose shape lies under a screen point, or -1.
    int provinceAt(Vec2 screen) {
        Vec2 world = game.scene().mainCamera()->screenToWorldPoint(screen).xy();
        for (int i = 0; i < game.gm().map->childCount(); ++i)
            if (game.gm().map->child(i)->getComponent<HitShape>()->containsWorldPoint(world)) return i;
        return -1;
    }
    bool okInteractable(GameObject* ok) { return ok->getComponent<Selectable>()->isInteractable(); }
    float viewSize() { return game.scene().mainCamera()->orthographicSize; }
    // Zooms in and moves the camera so that a province in the middle of the country lies under
    // `object`: the interface over land, as a player sees it when zoomed in.
    void bringLandUnder(const std::string& object) {
        Camera& cam = *game.scene().mainCamera();
        for (int i = 0; i < 4; ++i) {
            game.backend().pointerMove({960, 540});
            game.backend().wheel(0.3f);
            game.step();
        }
        const Vec2 land = game.asset().provinces[kKirsehir].labelPoint;
        const Vec2 under = cam.screenToWorldPoint(game.screenOf(object)).xy();
        const Vec3 p = cam.transform().position();
        cam.transform().setPosition({p.x + land.x - under.x, p.y + land.y - under.y, p.z});
        game.step();
        ASSERT_GE(provinceAt(game.screenOf(object)), 0) << "no land under " << object;
    }

    GameHarness game;
};

TEST_P(TapRouting, AStartButtonStartsTheGameWithNothingSelected) {
    for (const char* button : {"startFind1", "startFind2", "startFind3", "startFind4", "startFind5", "startFind6",
                               "startElimination1", "startElimination2"}) {
        SCOPED_TRACE(button);
        game.restart();
        const bool find = std::string(button).starts_with("startFind");
        // Twice: after a fresh start, and again from the menu after a game left for it.
        for (int visit = 0; visit < 2; ++visit) {
            ASSERT_TRUE(game.press(button));
            game.step();
            // OK takes a press only while a province is selected.
            EXPECT_FALSE(okInteractable(find ? game.gm().GAMEMODE_Selection->getComponent<SelectionScript>()->okButton
                                             : game.gm().GAMEMODE_Elimination->getComponent<EliminationScript>()->okButton));
            ASSERT_TRUE(game.press("backButton"));
            game.run(0.5f);
            ASSERT_TRUE(game.press("returnMenuButton"));
            game.run(0.5f);
        }
    }
}

TEST_P(TapRouting, TheExplorersInfoPanelPassesTapsToTheLandButItsCloseButtonAndTheListKeepTheirs) {
    ASSERT_TRUE(game.press("startExplorer"));
    auto& mode = *game.gm().GAMEMODE_ViewMap->getComponent<ViewMap>();
    game.tapProvince(kKonya);
    game.run(0.5f);
    bringLandUnder("infoText");
    const Vec2 facts = game.screenOf("infoText");
    const int beneath = provinceAt(facts);
    ASSERT_NE(beneath, kKonya);
    game.tap(facts);
    EXPECT_EQ(mode.selectedCityNo, beneath) << "the facts swallowed a tap on the province beneath them";

    game.run(0.5f);
    bringLandUnder("infoCloseButton");
    game.tap(game.screenOf("infoCloseButton"));
    EXPECT_EQ(mode.selectedCityNo, -1) << "the close button closes, and picks nothing beneath it";

    ASSERT_TRUE(game.press("listButton"));
    game.run(0.5f);
    bringLandUnder("listEntry06");
    ASSERT_NE(provinceAt(game.screenOf("listEntry06")), kAnkara);
    game.tap(game.screenOf("listEntry06"));
    EXPECT_EQ(mode.selectedCityNo, kAnkara) << "the row's own province, not the one beneath it";
}

TEST_P(TapRouting, AZoomButtonOverLandZoomsAClearStepAndSelectsNothing) {
    ASSERT_TRUE(game.press("startFind1"));
    game.step();
    auto& mode = *game.gm().GAMEMODE_Selection->getComponent<SelectionScript>();
    bringLandUnder("zoomInButton");
    const std::string score = game.text("pointText");
    for (const char* button : {"zoomInButton", "zoomInButton", "zoomOutButton", "zoomOutButton"}) {
        SCOPED_TRACE(button);
        ASSERT_GE(provinceAt(game.screenOf(button)), 0) << "no land under " << button;
        const float before = viewSize();
        ASSERT_TRUE(game.press(button));
        game.step();
        if (std::string(button) == "zoomInButton")
            EXPECT_LE(viewSize(), before * 0.8f + 1e-4f);
        else
            EXPECT_GE(viewSize(), before / 0.8f - 1e-4f);
        EXPECT_FALSE(mode.isAnyCitySelected);
        EXPECT_EQ(game.text("pointText"), score);
        EXPECT_TRUE(game.gm().isMapClickable) << "the release gives the map its taps back";
    }
}

TEST_P(TapRouting, TheCountdownBarOverLandTakesItsTaps) {
    ASSERT_TRUE(game.press("startFind1"));
    game.step();
    auto& mode = *game.gm().GAMEMODE_Selection->getComponent<SelectionScript>();
    bringLandUnder("timerTrack");
    const Rect bar = uiScreenRect(*game.find("timerTrack"));
    for (float x : {bar.x + 4, bar.center().x, bar.xMax() - 4}) {
        ASSERT_GE(provinceAt({x, bar.center().y}), 0);
        game.tap({x, bar.center().y});
        EXPECT_FALSE(mode.isAnyCitySelected) << "a tap on the bar at x " << x << " picked the province beneath";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, TapRouting, ::testing::Values(TapFrames::Two, TapFrames::One),
                         ::testing::PrintToStringParamName());

}  // namespace
