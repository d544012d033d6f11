// Province taps, camera pan and zoom and the zoom buttons, on the real map of 81 provinces.
#include <gtest/gtest.h>

#include "map/MapAsset.h"
#include "tests/support/GameHarness.h"
#include "map/PanZoom.h"
#include "map/cityScript.h"
#include "map/zoomButtonScript.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/MapBuilder.h"
#include "shell/GameManager.h"
#include "shell/ModeBehaviour.h"

using namespace ilavi;

namespace {

// Keeps the city numbers in the order they arrive, repeats included, so a test can compare the
// whole sequence and not just the last tap.
class RecordingMode : public ModeBehaviour {
public:
    void cityClicked(int cityNo) override { clicked.push_back(cityNo); }
    std::vector<int> clicked;
};

const MapAsset& asset() {
    static const MapAsset& a = shippedMapAsset();
    return a;
}

// The scene is declared before the backend because the backend is constructed from it. The raw
// pointers are addresses of objects the scene handed out; nothing here deletes them, and they must
// not be used after the scene is gone.
struct MapScene {
    Scene scene;
    HeadlessBackend backend{scene, 1920, 1080};
    GameManager* gm;
    PanZoom* pz;
    Camera* cam;
    Body* body;
    GameObject* map;
    RecordingMode* mode;

    MapScene() {
        auto& camObj = scene.createObject("Main Camera");
        camObj.transform().setLocalPosition({0, 0, -10});
        cam = &camObj.addComponent<Camera>();
        scene.setMainCamera(cam);
        body = &camObj.addComponent<Body>();
        body->linearDamping = 3;
        pz = &camObj.addComponent<PanZoom>();
        map = &buildMap(scene, asset());
        auto& gmObj = scene.createObject("GameManager");
        gm = &gmObj.addComponent<GameManager>();
        gm->map = map;
        mode = &scene.createObject("mode").addComponent<RecordingMode>();
        gm->script = mode;
        // The links between manager, map and mode must be in place before this first frame. After
        // it the map is inactive and pan and zoom are off, as the set-up test below checks, so the
        // mode's own flags are set only afterwards.
        backend.step();
        // What a mode does when it starts.
        map->setActive(true);
        pz->panAndZoomOn = true;
        gm->isMapClickable = true;
        backend.step();
    }
    Vec2 screenOf(Vec2 world) const { return cam->worldToScreenPoint(world); }
    // The point is worked out from the camera as it stands now. After a zoom or a pan an earlier
    // result no longer lies on the province, so ask again.
    Vec2 label(int cityNo) const { return screenOf(asset().provinces[static_cast<std::size_t>(cityNo)].labelPoint); }
    // Press and release get a frame each, so the scene sees the pointer down before it sees it go
    // up.
    void tap(Vec2 screen) {
        backend.pointerPress(screen);
        backend.step();
        backend.pointerRelease(screen);
        backend.step();
    }
    // Leaves the pointer down: the caller releases it. Counting from 1 makes the last move land
    // exactly on the target; 40 pixels in 4 frames pass through 10, 20, 30 and 40.
    void drag(Vec2 from, Vec2 to, int frames) {
        backend.pointerPress(from);
        backend.step();
        for (int i = 1; i <= frames; ++i) {
            backend.pointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            backend.step();
        }
    }
    // Writes the size straight to the camera, so nothing here holds it between zoomMin and
    // zoomMax.
    void zoomTo(float size) {
        cam->orthographicSize = size;
        backend.step();
    }
};

}  // namespace

TEST(MapNavigation, SetUpFitsTheWholeMapHidesItAndResizesTheBox) {
    // The whole-map view holds the whole 23 × 12.9375 map area: by its width on screens up to
    // 16:9, by its height on wider ones.
    struct Case {
        int w, h;
        float zoomMax;
    };
    // zoomMax is half the visible height, the larger of 12.9375 / 2 and 23 / (2 × aspect). At
    // 1440x1080 the width decides: 23 / 2.667 = 8.625. At 2520x1080 the width would need only
    // 4.93, so the height decides with 6.46875.
    for (Case c : {Case{1920, 1080, 6.46875f}, Case{1440, 1080, 8.625f}, Case{2520, 1080, 6.46875f},
                   Case{900, 1350, 17.25f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Scene scene;
        HeadlessBackend backend(scene, c.w, c.h);
        auto& camObj = scene.createObject("Main Camera");
        auto& cam = camObj.addComponent<Camera>();
        scene.setMainCamera(&cam);
        auto& pz = camObj.addComponent<PanZoom>();
        GameObject& map = buildMap(scene, asset());
        auto& gm = scene.createObject("GameManager").addComponent<GameManager>();
        gm.map = &map;
        backend.step();
        const float aspect = static_cast<float>(c.w) / static_cast<float>(c.h);
        EXPECT_FLOAT_EQ(pz.zoomMax, c.zoomMax);
        EXPECT_FLOAT_EQ(cam.orthographicSize, c.zoomMax);
        EXPECT_FALSE(map.activeSelf());
        EXPECT_FALSE(pz.panAndZoomOn);
        Vec2 box = map.getComponent<BoxCollider>()->size;
        // The box covers the whole view, not just the map: at 2520x1080 it is 30.1875 wide
        // although the map area is 23.
        EXPECT_FLOAT_EQ(box.x, 2 * c.zoomMax * aspect);
        EXPECT_FLOAT_EQ(box.y, 2 * c.zoomMax);
        EXPECT_EQ(gm.firstColor, map.child(0)->getComponent<SpriteRenderer>()->color);
    }
}

TEST(MapNavigation, EveryProvinceIsTappableAtItsLabelPointAtTheWholeMapView) {
    MapScene s;
    for (int i = 0; i < 81; ++i) s.tap(s.label(i));
    std::vector<int> expected(81);
    for (int i = 0; i < 81; ++i) expected[static_cast<std::size_t>(i)] = i;
    // Comparing the full list catches a missed tap, a double one and a tap that lands on a
    // neighbour.
    EXPECT_EQ(s.mode->clicked, expected);
    // The child index equals the city number, which the other tests rely on when they fetch a
    // province with child(n).
    EXPECT_EQ(s.map->child(80)->getComponent<cityScript>()->cityNo, 80);
}

TEST(MapNavigation, ADragThatMovesTheCameraIsNotATap) {
    MapScene s;
    // At size 2 the view is 4 units high, well inside the map, so the camera has room to follow
    // the drag.
    s.zoomTo(2);
    Vec2 ankara = s.label(5);
    s.drag(ankara, ankara + Vec2{40, 0}, 4);
    s.backend.pointerRelease(ankara + Vec2{40, 0});
    s.backend.step();
    EXPECT_TRUE(s.mode->clicked.empty());

    // Fully zoomed out the camera cannot move, so a press and drag still counts as a tap.
    s.backend.run(0.1f);
    s.body->velocity = {};  // end the glide of the first drag
    s.zoomTo(s.pz->zoomMax);
    s.pz->setCameraToStartState();
    // Taken after the camera is back at its start state; a point read before that would miss the
    // province.
    Vec2 konya = s.label(41);
    s.drag(konya, konya + Vec2{3, 0}, 2);
    s.backend.pointerRelease(konya + Vec2{3, 0});
    s.backend.step();
    // Exactly one entry also shows that the first drag did not report a tap late.
    EXPECT_EQ(s.mode->clicked, std::vector<int>{41});
}

TEST(MapNavigation, FlagsChangedBetweenPressAndReleaseSilenceTheTap) {
    MapScene s;
    Vec2 izmir = s.label(34);
    s.backend.pointerPress(izmir);
    s.backend.step();
    // The press was accepted while the map was clickable, so this shows that the flag counts at
    // release too.
    s.gm->isMapClickable = false;
    s.backend.pointerRelease(izmir);
    s.backend.step();
    s.gm->isMapClickable = true;
    // The map-wide flag is on again, so only the province's own flag can silence this tap.
    s.map->child(34)->getComponent<cityScript>()->isCityClickable = false;
    s.tap(izmir);
    EXPECT_TRUE(s.mode->clicked.empty());
}

TEST(MapNavigation, WrongChoiceFlashIsRedAtOnceAndTheBaseColourAfterPointTwoSeconds) {
    MapScene s;
    GameObject* shape = s.map->child(6);
    auto* city = shape->getComponent<cityScript>();
    auto* sprite = shape->getComponent<SpriteRenderer>();
    // Starts from a colour that is neither the flash nor the base, so both changes must come from
    // the sequence.
    sprite->color = colors::yellow;
    city->startSequence(city->wrongChoiceAnim());
    // No frame has run yet: the sequence has to reach its first wait inside startSequence.
    EXPECT_EQ(sprite->color, colors::red);
    for (int i = 0; i < 3; ++i) s.backend.step(0.05f);
    EXPECT_EQ(sprite->color, colors::red) << "0.15 s later";
    s.backend.step(0.05f);
    EXPECT_EQ(sprite->color, s.gm->firstColor) << "0.2 s later";
}

TEST(MapNavigation, ZoomStepMovesTowardsThePointOnlyBetweenTheLimits) {
    MapScene s;
    // With this off, the camera should move only through the direct zoom calls below.
    s.pz->panAndZoomOn = false;
    Camera& cam = *s.cam;
    // At zoomMax: only the size changes.
    s.pz->zoom({4, 2, 0}, 1);
    EXPECT_EQ(cam.transform().position().x, 0);
    EXPECT_FLOAT_EQ(cam.orthographicSize, s.pz->zoomMax - 1);
    // Between the limits: the camera moves by increment / size of the way.
    float size = cam.orthographicSize;
    s.pz->zoom({4, 2, 0}, 0.5f);
    EXPECT_FLOAT_EQ(cam.transform().position().x, 4 * 0.5f / size);
    EXPECT_FLOAT_EQ(cam.transform().position().y, 2 * 0.5f / size);
    // Clamped to zoomMin.
    s.pz->zoom({0, 0, 0}, 100);
    EXPECT_FLOAT_EQ(cam.orthographicSize, s.pz->zoomMin);
}

TEST(MapNavigation, SpreadingTwoFingersByAHundredPixelsZoomsInByOne) {
    MapScene s;
    s.zoomTo(3);
    float before = s.cam->orthographicSize;
    s.backend.touchBegin(1, {900, 540});
    s.backend.touchBegin(2, {1000, 540});
    // This frame sees both fingers 100 pixels apart, the distance the next frame is measured
    // against. They then spread evenly to 200, so their midpoint stays put.
    s.backend.step();
    s.backend.touchMove(1, {850, 540});
    s.backend.touchMove(2, {1050, 540});
    s.backend.step();
    EXPECT_NEAR(s.cam->orthographicSize, before - 1, 1e-4);
}

TEST(MapNavigation, FlingIsCappedAndAPressStopsTheGlide) {
    MapScene s;
    s.zoomTo(1.5f);
    s.pz->adjustmentFloat = 1;
    // A fast flick left: the camera moves right quickly.
    s.drag({1200, 540}, {600, 540}, 3);
    s.backend.pointerRelease({600, 540});
    s.backend.step();
    s.backend.step();  // the force acts on the next physics step
    // A force F acting for one physics step adds F × step / mass to the speed. With a step of 0.02
    // s and a mass of 1, a force of 30 would give 0.6. It is an upper bound, since damping can
    // only lower it.
    float expected = 30 * s.scene.time().fixedDeltaTime() / s.body->mass;
    EXPECT_GT(s.body->velocity.x, 0);
    EXPECT_LE(s.body->velocity.x, expected + 1e-4);
    s.backend.pointerPress({600, 540});
    // The press alone must stop the glide; there is no release before the check.
    s.backend.step();
    EXPECT_EQ(s.body->velocity.x, 0);
}

TEST(MapNavigation, HeldZoomButtonZoomsPerPhysicsStepBlocksTapsAndRestoresClickability) {
    MapScene s;
    auto& button = s.scene.createObject("zoomIn").addComponent<zoomButtonScript>();
    button.zoomIn = true;
    float start = s.cam->orthographicSize;
    button.buttonDown();
    EXPECT_FALSE(s.pz->panAndZoomOn);
    EXPECT_FALSE(s.gm->isMapClickable);
    s.backend.step(0.02f);
    s.backend.step(0.02f);
    // Two steps of 0.02 s take off 0.1 each.
    EXPECT_NEAR(s.cam->orthographicSize, start - 0.2f, 1e-4);
    EXPECT_EQ(s.cam->transform().position().x, 0) << "zooms towards the view's centre";
    // The button is still held, so the zoom goes on during the tap's two frames.
    s.tap(s.label(5));
    EXPECT_TRUE(s.mode->clicked.empty());
    // 100 steps of 0.1 would cover 10 units, more than the 6.47 at the start, so the zoom must run
    // into zoomMin.
    s.backend.run(2.0f, 0.02f);
    EXPECT_FLOAT_EQ(s.cam->orthographicSize, s.pz->zoomMin);
    button.buttonUp();
    EXPECT_TRUE(s.pz->panAndZoomOn);
    EXPECT_TRUE(s.gm->isMapClickable);
    // The tap made while the button was held must leave no pointer position behind.
    EXPECT_TRUE(s.pz->positions.empty());
}
