// The find mode's playing screen over the whole-map view: nothing on it covers land, every
// province can be tapped, and the zoom buttons follow the setting and zoom while held.
#include <gtest/gtest.h>

#include <functional>

#include "map/PanZoom.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"
#include "platform/ui/FitToText.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/UIManager.h"
#include "tests/FindTesting.h"

using namespace ilavi;
using namespace ilavi::findtest;

namespace {

// Every object under `root` that draws something, shown now or not.
std::vector<GameObject*> drawnElements(GameObject& root) {
    std::vector<GameObject*> out;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.getComponent<Graphic>()) out.push_back(&o);
        for (auto* c : o.children()) walk(*c);
    };
    for (auto* c : root.children()) walk(*c);
    return out;
}

// The first province found under a grid of points over the rectangle, or "".
std::string landUnder(GameHarness& game, Rect r) {
    Camera& cam = *game.scene().mainCamera();
    GameObject& map = *game.gm().map;
    for (float y = r.y; y <= r.yMax(); y += 6)
        for (float x = r.x; x <= r.xMax(); x += 6) {
            Vec2 world = cam.screenToWorldPoint({x, y}).xy();
            for (auto* shape : map.children())
                if (shape->getComponent<HitShape>()->containsWorldPoint(world)) return shape->name();
        }
    return "";
}

}  // namespace

TEST(FindScreen, NothingOnThePlayingScreenCoversLand) {
    for (Vec2 screen : {Vec2{1920, 1080}, Vec2{1280, 720}}) {
        GameHarness::Options o;
        o.width = static_cast<int>(screen.x);
        o.height = static_cast<int>(screen.y);
        GameHarness game(o);
        SelectionScript& find = startFind(game, 1);
        // The labels' plates as large as the longest texts can make them.
        for (GameObject* e : drawnElements(*find.panelInGame))
            if (e->getComponent<FitToText>()) game.ui().setText(e, std::string(300, 'W'));
        game.step();
        for (GameObject* e : drawnElements(*find.panelInGame))
            EXPECT_EQ(landUnder(game, uiScreenRect(*e)), "") << e->name() << " at " << screen.x << "x" << screen.y;
    }
}

TEST(FindScreen, EveryProvinceCanBeSelectedAtItsLabelPoint) {
    GameHarness game;
    SelectionScript& find = startFind(game, 3);
    for (int i = 0; i < 81; ++i) {
        game.tapProvince(i);
        EXPECT_EQ(find.selectedCityNo, i) << game.asset().provinces[static_cast<std::size_t>(i)].name;
    }
}

TEST(FindScreen, ZoomButtonsFollowTheSettingAndZoomWhileHeld) {
    {
        GameHarness game;
        game.gm().isZoomButtonsActive = false;
        startFind(game, 1);
        EXPECT_FALSE(game.isShown("zoomInButton"));
        EXPECT_FALSE(game.isShown("zoomOutButton"));
    }
    GameHarness game;
    startFind(game, 1);
    ASSERT_TRUE(game.isShown("zoomOutButton"));
    Camera& cam = *game.scene().mainCamera();
    float whole = cam.orthographicSize;
    ASSERT_TRUE(game.pressDown("zoomInButton"));
    game.run(0.3f);
    EXPECT_LT(cam.orthographicSize, whole);
    EXPECT_FALSE(game.gm().isMapClickable);
    game.releasePointer();
    EXPECT_TRUE(game.gm().isMapClickable);
    EXPECT_TRUE(cam.gameObject().getComponent<PanZoom>()->panAndZoomOn);
}
