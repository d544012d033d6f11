// How a fling feels in the game: the camera glides off at about the finger's speed and comes
// to rest within about a second.
#include <gtest/gtest.h>

#include "map/PanZoom.h"
#include "platform/physics/Body.h"
#include "platform/render/Camera.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

TEST(MapFling, AQuickFlickGlidesAShortWayAndStopsWithinASecond) {
    GameHarness game;
    GameManager::instance->startGame(0, 0);
    game.step(2);
    Camera& cam = *game.scene().mainCamera();
    cam.orthographicSize = 2;  // zoomed in, so the camera has room to move
    game.step();
    Body& body = *cam.gameObject().getComponent<Body>();

    // 300 px in 0.1 s towards the west: the camera moves east at the finger's speed.
    float fingerSpeed = 300 / cam.pixelsPerUnit() / 0.1f;
    game.drag({1200, 540}, {900, 540}, 6);
    game.step(2);  // the force acts on the next physics step
    EXPECT_NEAR(body.velocity.x, fingerSpeed, fingerSpeed * 0.25f);
    float x0 = cam.transform().position().x;
    game.run(1.0f);
    EXPECT_LT(std::abs(body.velocity.x), fingerSpeed * 0.05f);
    float glide = cam.transform().position().x - x0;
    EXPECT_GT(glide, 0);
    EXPECT_LT(glide, fingerSpeed / 3) << "a short way, not across the map";
}
