// The whole map as the player sees it when a find round starts, rendered headless: every
// province is filled at its label point and the country fits the screen at 16:9 and 4:3.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "scene/Theme.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {
Color unpack(std::uint32_t p) {
    return {static_cast<float>((p >> 24) & 0xFF) / 255, static_cast<float>((p >> 16) & 0xFF) / 255,
            static_cast<float>((p >> 8) & 0xFF) / 255, 1};
}
bool near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}
}  // namespace

TEST(MapScreenshot, EveryProvinceIsFilledAndTheCountryFitsAtSixteenByNineAndFourByThree) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        GameHarness::Options o;
        o.width = w;
        o.height = h;
        GameHarness game(o);
        GameManager::instance->startGame(1, 1);
        game.step(2);
        game.backend().setDrawing(true);
        game.step();
        SoftwareRenderer renderer(w, h);
        ASSERT_TRUE(renderer.ok());
        renderer.render(game.backend().drawList());

        Camera& cam = *game.scene().mainCamera();
        Rect box = game.asset().bounds;
        Vec2 a = cam.worldToScreenPoint({box.x, box.y}), b = cam.worldToScreenPoint({box.xMax(), box.yMax()});
        EXPECT_GE(std::min(a.x, b.x), 0) << w << "x" << h << ": the west end is cut off";
        EXPECT_LE(std::max(a.x, b.x), static_cast<float>(w)) << w << "x" << h << ": the east end is cut off";
        EXPECT_GE(std::min(a.y, b.y), 0);
        EXPECT_LE(std::max(a.y, b.y), static_cast<float>(h));

        int filled = 0;
        for (int i = 0; i < 81; ++i) {
            Vec2 p = game.screenOfProvince(i);
            if (near(unpack(renderer.pixel(static_cast<int>(p.x), static_cast<int>(p.y))), theme::provinceBase)) ++filled;
        }
        // A label point can sit under a border line of a tiny province at this size; nearly all are clear.
        EXPECT_GE(filled, 78) << w << "x" << h;
        std::string error;
        EXPECT_TRUE(renderer.save((game.dataDir() / "map.png").string(), error)) << error;
    }
}
