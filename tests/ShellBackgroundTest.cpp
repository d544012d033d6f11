// The background picture and the menu's country outline: fitting both to the camera's view, and
// the player's choice of picture kept across runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Prefs.h"
#include "shell/BackgroundScript.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

// Checks how the background and the country outline are scaled to the camera's view, and that the
// chosen picture is stored and shown again. The first test builds a small scene by hand for each
// row of a table, with sprites that have a size but no pixels, since the scaling is worked out
// from sizes alone. fitted() runs the script's scaling there and returns the resulting scales. The
// second test plays the whole game through GameHarness, where the choice goes from a toggle to the
// sprite, the outline's colour and the preferences, and comes back from there after a restart.
Sprite pictureOfSize(Vec2 size) {
    Sprite s;
    s.picture = std::make_shared<Picture>();
    s.pictureSize = size;
    return s;
}

// Scale factors, not sizes: one for each axis of the background, and a single one for the outline,
// whose two axes must agree.
struct Fit {
    Vec2 background;
    float outline;
};

// A view of orthographic size 5 on a screen of the given pixels.
Fit fitted(Vec2 screen, Vec2 backgroundSize, bool keepAspectRatio, Vec2 outlineSize) {
    Scene scene;
    scene.setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    auto& cam = scene.createObject("Main Camera").addComponent<Camera>();
    cam.orthographicSize = 5;
    scene.setMainCamera(&cam);
    GameObject& outline = scene.createObject("Outline");
    outline.addComponent<SpriteRenderer>().sprite = pictureOfSize(outlineSize);
    GameObject& bg = scene.createObject("Background");
    bg.addComponent<SpriteRenderer>().sprite = pictureOfSize(backgroundSize);
    auto& script = bg.addComponent<BackgroundScript>();
    script.KeepAspectRatio = keepAspectRatio;
    script.outline = &outline;
    // Called directly and last, because it needs the main camera, both sprites and the script's
    // own fields to be in place.
    script.scaleBackground();
    Vec3 b = bg.transform().localScale(), o = outline.transform().localScale();
    EXPECT_EQ(b.z, 1);
    EXPECT_EQ(o.x, o.y) << "the outline keeps its proportions";
    return {{b.x, b.y}, o.x};
}

}  // namespace

TEST(ShellBackground, ScalesTheBackgroundAndTheOutlineToTheView) {
    struct Case {
        Vec2 screen, background;
        bool keep;
        Vec2 outline;
        Fit expected;
    };
    // The orthographic size is half the view's height, so the view is 10 units high and 10 × 1920
    // ÷ 1080 = 17.7778 wide. A stretched 10 by 5 picture then needs 17.7778 ÷ 10 = 1.77778 across
    // and 10 ÷ 5 = 2 up. On the portrait screen the view is only 5.625 units wide.
    const Case cases[] = {
        // Stretched to the view's 17.7778 × 10 units.
        {{1920, 1080}, {10, 5}, false, {10, 10}, {{1.77778f, 2}, 1.77778f}},
        // Keeping its proportions it must cover the height: sx < sy.
        {{1920, 1080}, {10, 5}, true, {10, 10}, {{4, 2}, 1.77778f}},
        // A tall picture on a wide screen covers the width: sx > sy.
        {{1920, 1080}, {2, 10}, true, {10, 10}, {{8.88889f, 44.4444f}, 1.77778f}},
        // A portrait screen: the square outline fits the height (sy × w ÷ h).
        {{1080, 1920}, {10, 5}, true, {10, 10}, {{4, 2}, 1}},
        // A wide outline on a portrait screen: sy × 4.
        {{1080, 1920}, {10, 5}, true, {20, 5}, {{4, 2}, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " picture " << c.background.x << "x"
                                        << c.background.y << (c.keep ? " keep" : " stretch"));
        Fit f = fitted(c.screen, c.background, c.keep, c.outline);
        // The expected values are rounded to six digits, 44.4444 for 44.44444 for instance, so the
        // tolerance has to exceed that rounding.
        EXPECT_NEAR(f.background.x, c.expected.background.x, 1e-4);
        EXPECT_NEAR(f.background.y, c.expected.background.y, 1e-4);
        EXPECT_NEAR(f.outline, c.expected.outline, 1e-4);
    }
}

TEST(ShellBackground, TheChosenPictureShowsAtOnceAndAtTheNextStart) {
    GameHarness::Options stored2;
    // Writes the choice into the data folder before the game starts, as if an earlier run had left
    // it there.
    stored2.beforeStart = [](const std::filesystem::path& dir) { Prefs::open(dir.string() + "/")->setInt("Background", 2); };
    {
        // The block ends this game before the next one starts with its own options and no stored
        // choice.
        GameHarness game(stored2);
        BackgroundScript& bg = *game.gm().backgroundScript;
        EXPECT_EQ(bg.gameObject().getComponent<SpriteRenderer>()->sprite.picture, bg.background2.picture);
    }

    GameHarness game;
    // Looks the script up again on each call, so it still works after restart(), when a reference
    // kept from before could point into the ended run.
    auto shown = [&] {
        BackgroundScript& bg = *game.gm().backgroundScript;
        return bg.gameObject().getComponent<SpriteRenderer>()->sprite.picture;
    };
    auto outlineColor = [&] { return game.gm().backgroundScript->outline->getComponent<SpriteRenderer>()->color; };
    EXPECT_EQ(shown(), game.gm().backgroundScript->background1.picture) << "a fresh device shows the scene's green";
    // Without this the check above could pass on two empty pictures.
    EXPECT_NE(shown(), nullptr);
    EXPECT_FALSE(game.gm().backgroundScript->background3.picture) << "a sea is made when it is first shown";
    EXPECT_EQ(outlineColor().a, 1) << "an opaque outline shows no seams between its triangles";

    // The background toggles are reached through the settings, so that button is pressed first.
    ASSERT_TRUE(game.press("settingsButton"));
    ASSERT_TRUE(game.press("backgroundToggleGrey"));
    // Picture 3 was still empty a moment ago, so this shows that the press made it, and that the
    // equality below does not compare two nulls.
    EXPECT_NE(shown(), nullptr);
    EXPECT_NE(shown(), game.gm().backgroundScript->background1.picture);
    EXPECT_EQ(shown(), game.gm().backgroundScript->background3.picture);
    EXPECT_EQ(outlineColor(), game.gm().backgroundScript->outlineTint3);
    // The stored number is what the next start reads, while backgroundNo is the running script's
    // copy; both must follow the press.
    EXPECT_EQ(game.prefs().getInt("Background"), 3);
    EXPECT_EQ(game.gm().backgroundScript->backgroundNo, 3);

    // Nothing is pressed after this, so picture 3 and its outline tint can only come from the
    // stored choice.
    game.restart();
    EXPECT_EQ(shown(), game.gm().backgroundScript->background3.picture);
    EXPECT_EQ(outlineColor(), game.gm().backgroundScript->outlineTint3);
}
