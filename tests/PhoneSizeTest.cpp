// Finger-sized on a phone: the canvas unit on phone and desktop screens, the menu's targets
// against the phone's own limits with and without the rule, and a pinch that zooms as far at
// three pixels a point as at one. Every screen at both phone sizes: ScriptPlaythroughTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "scene/TouchSizes.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

GameHarness::Options screen(int width, int height, float ratio) {
    GameHarness::Options o;
    o.width = width;
    o.height = height;
    o.pixelRatio = ratio;
    return o;
}

Canvas& canvasOf(GameHarness& game) { return *game.find("Canvas")->getComponent<Canvas>(); }

constexpr TouchSizeLimits kPhone{44, 8, 12};

}  // namespace

TEST(PhoneSize, ACanvasUnitIsAFingersShareOnAPhoneAndTheReferenceScaleElsewhere) {
    const struct {
        int width, height;
        float ratio;
        float pointsPerUnit;  // of the canvas
    } cases[] = {
        {1280, 720, 1, 720.0f / 1080},    // desktops keep the reference scale
        {2560, 1440, 2, 720.0f / 1080},   // a high-density desktop counts in its points
        {800, 600, 1, 800.0f / 1920},     // a short side of 600 points is no phone
        {1080, 1920, 1, 1080.0f / 1920},  // nor an upright window
        {2532, 1170, 3, 44.0f / 96},      // 844×390 points: a phone
        {2745, 1236, 3, 44.0f / 96},      // 915×412
        {2220, 1080, 3, 740.0f / 1840},   // 740×360: the smallest canvas the screens are laid out for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" + std::to_string(c.ratio));
        GameHarness game(screen(c.width, c.height, c.ratio));
        EXPECT_NEAR(canvasOf(game).scaleFactor() / c.ratio, c.pointsPerUnit, 1e-4);
    }
}

TEST(PhoneSize, TheMenuOnAPhoneIsFingerSizedOnlyWithTheRule) {
    GameHarness game(screen(2532, 1170, 3));
    game.step(2);
    EXPECT_EQ(touchSizeFaults(game.scene(), kPhone), std::vector<std::string>{});

    // Without it, what a phone showed before: 34.7-point buttons, 10.1-point small print.
    canvasOf(game).finger = {};
    game.step();
    std::string faults;
    for (const std::string& f : touchSizeFaults(game.scene(), kPhone)) faults += f + "\n";
    EXPECT_NE(faults.find("startFind1: 34.7 points tall"), std::string::npos) << faults;
    EXPECT_NE(faults.find("menuSubtitle: text 10.1 points"), std::string::npos) << faults;
}

TEST(PhoneSize, APinchZoomsAsFarAtThreePixelsAPointAsAtOne) {
    auto pinched = [](float ratio) {
        GameHarness game(screen(static_cast<int>(1280 * ratio), static_cast<int>(720 * ratio), ratio));
        EXPECT_TRUE(game.press("startExplorer"));
        game.run(0.5f);
        const float before = game.scene().mainCamera()->orthographicSize;
        // Two fingers 100 points apart spread to 300, 20 points a frame, as a window delivers them.
        auto at = [ratio](float x) { return Vec2{x, 360} * ratio; };
        game.backend().touchBegin(1, at(590));
        game.backend().pointerPress(at(590));
        game.backend().touchBegin(2, at(690));
        game.step();
        for (float spread = 100; spread < 300;) {
            spread += 20;
            game.backend().touchMove(1, at(640 - spread / 2));
            game.backend().pointerMove(at(640 - spread / 2));
            game.backend().touchMove(2, at(640 + spread / 2));
            game.step();
        }
        game.backend().touchEnd(1, at(490));
        game.backend().touchEnd(2, at(790));
        game.backend().pointerRelease(at(490));
        game.step();
        return game.scene().mainCamera()->orthographicSize / before;
    };
    const float desktop = pinched(1), phone = pinched(3);
    EXPECT_LT(desktop, 0.9f) << "the pinch zoomed";
    EXPECT_NEAR(phone, desktop, 0.01f);
}
