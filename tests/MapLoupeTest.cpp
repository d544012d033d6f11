// The map's loupe and the sea's forgiving edge, played on the real scene: a finger held still
// shows the loupe, sliding moves its crosshair and not the map, lifting taps the province under
// the crosshair in every mode; quick taps, drags and pinches stay what they were. The frame
// draws it over everything, on the screen and clear of the finger.
#include <gtest/gtest.h>

#include <string>

#include "map/Loupe.h"
#include "modes/ViewMap.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "scene/Theme.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

constexpr int kSinop = 56, kYalova = 76, kKilis = 78;

const char* const kModeButtons[] = {"startFind1", "startElimination1", "startExplorer"};

// The province the running mode has selected, as the player sees it: every mode fades its
// selection to grey. -1 for none.
int greyProvince(GameHarness& g) {
    g.run(1.0f);
    int grey = -1;
    for (int i = 0; i < g.gm().map->childCount(); ++i)
        if (g.gm().map->child(i)->getComponent<SpriteRenderer>()->color == colors::grey) {
            EXPECT_EQ(grey, -1) << "two provinces selected";
            grey = i;
        }
    return grey;
}
int explorerSelection(GameHarness& g) { return g.gm().GAMEMODE_ViewMap->getComponent<ViewMap>()->selectedCityNo; }

GameHarness::Options screen(int w, int h) {
    GameHarness::Options o;
    o.width = w;
    o.height = h;
    return o;
}

Loupe& loupe(GameHarness& g) { return *g.findAny("Loupe")->getComponent<Loupe>(); }
Vec3 cameraAt(GameHarness& g) { return g.scene().mainCamera()->transform().position(); }
Vec2 screenOfWorld(GameHarness& g, Vec2 world) { return g.scene().mainCamera()->worldToScreenPoint(world); }

// Zooms in on a screen point with the wheel, from the whole-map view, so that the map can pan.
void zoomInOn(GameHarness& g, Vec2 at) {
    g.backend().pointerMove(at);
    g.backend().wheel(-10);
    g.step();
    for (int i = 0; i < 2; ++i) {
        g.backend().wheel(0.3f);
        g.step();
    }
}

// Presses at `from`, holds it there (trembling by a few pixels) for `seconds`, slides to `to`
// and lifts there. Returns whether the loupe showed before the slide.
bool holdSlideLift(GameHarness& g, Vec2 from, Vec2 to, float seconds = 0.4f) {
    g.backend().pointerPress(from);
    g.step();
    g.backend().pointerMove(from + Vec2{3, -2});
    g.run(seconds);
    const bool shown = loupe(g).isOpen();
    for (int i = 1; i <= 8; ++i) {
        g.backend().pointerMove(from + (to - from) * (static_cast<float>(i) / 8));
        g.step();
    }
    g.backend().pointerRelease(to);
    g.step();
    return shown;
}

TEST(MapLoupe, HoldSlideLiftTapsTheProvinceUnderTheCrosshairInEveryModeAndSize) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{844, 390}}) {
        for (const char* mode : kModeButtons) {
            SCOPED_TRACE(std::string(mode) + " at " + std::to_string(w) + "x" + std::to_string(h));
            GameHarness game(screen(w, h));
            ASSERT_TRUE(game.press(mode));
            game.run(0.5f);
            // Zoomed in a little, down beside each small province, onto it, up: the map stays
            // still under the finger. (Kilis first: the explorer's info panel covers it once a
            // province is chosen.)
            for (int target : {kKilis, kYalova}) {
                zoomInOn(game, game.screenOfProvince(target));
                const Vec3 camera = cameraAt(game);
                const Vec2 on = game.screenOfProvince(target);
                EXPECT_TRUE(holdSlideLift(game, on + Vec2{-14, -12}, on));
                EXPECT_FALSE(loupe(game).isOpen());
                EXPECT_EQ(greyProvince(game), target);
                // Within the tap rule's 0.00001 units: a press itself rounds the camera by a hair.
                const Vec3 moved = cameraAt(game) - camera;
                EXPECT_LT(moved.xy().length(), 1e-5f) << "the hold or the slide panned the map";
            }
            // Down on Sinop, up over the Black Sea: nothing, not even the province the press began on.
            const Vec2 sinop = game.screenOfProvince(kSinop);
            const Vec2 sea = screenOfWorld(game, {game.asset().provinces[kSinop].labelPoint.x, game.asset().bounds.yMax() + 0.3f});
            EXPECT_TRUE(holdSlideLift(game, sinop, sea));
            EXPECT_EQ(greyProvince(game), kYalova);
        }
    }
}

TEST(MapLoupe, QuickTapsDragsAndPinchesNeverShowIt) {
    GameHarness game(screen(1280, 720));
    ASSERT_TRUE(game.press("startExplorer"));
    game.run(0.5f);
    bool everShown = false;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            game.step();
            everShown = everShown || loupe(game).isOpen();
        }
    };

    // A quick tap in one frame, and one in two: Yalova, as before.
    for (auto frames : {GameHarness::TapFrames::One, GameHarness::TapFrames::Two}) {
        game.setTapFrames(frames);
        game.tapProvince(kYalova);
        EXPECT_EQ(explorerSelection(game), kYalova);
        game.tapProvince(kYalova);  // the explorer's second tap lets it go
        EXPECT_EQ(explorerSelection(game), -1);
    }

    // Zoomed in, a drag that then rests: the map moved with it, no loupe, nothing chosen.
    for (int i = 0; i < 4; ++i) {
        game.backend().pointerMove({640, 360});
        game.backend().wheel(0.3f);
        game.step();
    }
    const Vec3 before = cameraAt(game);
    game.backend().pointerPress({640, 360});
    watch(1);
    for (int i = 1; i <= 6; ++i) {
        game.backend().pointerMove({640.0f + 20.0f * static_cast<float>(i), 360});
        watch(1);
    }
    watch(40);
    game.backend().pointerRelease({760, 360});
    watch(1);
    EXPECT_NE(cameraAt(game).x, before.x);
    EXPECT_EQ(explorerSelection(game), -1);

    // A pinch, as a window delivers one (the first finger is the pointer), then held still.
    const float size = game.scene().mainCamera()->orthographicSize;
    game.backend().touchBegin(1, {600, 360});
    game.backend().pointerPress({600, 360});
    game.backend().touchBegin(2, {700, 360});
    watch(1);
    game.backend().touchMove(1, {560, 360});
    game.backend().pointerMove({560, 360});
    game.backend().touchMove(2, {740, 360});
    watch(1);
    watch(40);
    game.backend().touchEnd(2, {740, 360});
    game.backend().touchEnd(1, {560, 360});
    game.backend().pointerRelease({560, 360});
    watch(1);
    EXPECT_LT(game.scene().mainCamera()->orthographicSize, size) << "the pinch zoomed";
    EXPECT_EQ(explorerSelection(game), -1);
    EXPECT_FALSE(everShown);
}

Color unpack(std::uint32_t p) {
    return {static_cast<float>((p >> 24) & 0xFF) / 255, static_cast<float>((p >> 16) & 0xFF) / 255,
            static_cast<float>((p >> 8) & 0xFF) / 255, 1};
}
bool near(Color a, Color b) { return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f; }

TEST(MapLoupe, ItShowsTheMapUnderTheFingerThreeTimesAsLargeInsideADarkRim) {
    GameHarness game(screen(1280, 720));
    ASSERT_TRUE(game.press("startFind1"));
    game.run(0.5f);
    game.backend().setDrawing(true);
    auto render = [&](SoftwareRenderer& r) {
        game.step();
        ASSERT_TRUE(r.ok());
        r.render(game.backend().drawList());
    };
    const Vec2 yalova = game.screenOfProvince(kYalova);
    game.backend().pointerPress(yalova);
    SoftwareRenderer plain(1280, 720), withLoupe(1280, 720);
    render(plain);
    game.run(0.4f);
    ASSERT_TRUE(loupe(game).isOpen());
    render(withLoupe);

    const LoupeLook& look = loupe(game).look;
    const float scale = 720.0f / 1080;
    const Circle c = placeLoupe(yalova, {1280, 720}, scale, look);
    auto at = [](const SoftwareRenderer& r, Vec2 p) {
        return unpack(r.pixel(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))));
    };
    // Away from the crosshair and the rim, a point of the loupe shows what lies a third as far
    // from the finger on the map (but for a few pixels on borders).
    int samples = 0, same = 0;
    for (float dy = -c.radius; dy <= c.radius; dy += 6)
        for (float dx = -c.radius; dx <= c.radius; dx += 6) {
            const Vec2 d{dx, dy};
            if (d.length() > c.radius * 0.8f || d.length() < look.crossArm * scale + 3) continue;
            ++samples;
            same += near(at(withLoupe, c.centre + d), at(plain, yalova + d / look.magnification));
        }
    EXPECT_GE(same, samples * 9 / 10) << same << " of " << samples;
    EXPECT_LT(at(withLoupe, c.centre + Vec2{c.radius - look.frameWidth * scale / 2, 0}).r, 0.3f) << "the rim";
}

TEST(MapLoupe, AFingerTremblingWhereItsSideStopsFittingNeverMakesItJump) {
    GameHarness game(screen(1280, 720));
    ASSERT_TRUE(game.press("startExplorer"));
    game.run(0.5f);
    const LoupeLook& look = loupe(game).look;
    const float scale = 720.0f / 1080;
    const Vec2 size{1280, 720};
    // Near the top the loupe goes beside the finger: on the left while it fits there.
    const float edge = look.screenMargin * scale + look.fingerClearance * scale + look.diameter * scale;
    const Vec2 leftFits{edge + 2, 150}, rightOnly{edge - 2, 150};
    ASSERT_LT(placeLoupe(leftFits, size, scale, look).centre.x, leftFits.x);
    ASSERT_GT(placeLoupe(rightOnly, size, scale, look).centre.x, rightOnly.x) << "4 px decide the side afresh";

    for (Vec2 first : {leftFits, rightOnly}) {
        SCOPED_TRACE(first.x);
        game.backend().pointerMove(first);
        game.backend().pointerPress(first);
        game.run(0.4f);
        ASSERT_TRUE(loupe(game).isOpen());
        const bool onLeft = loupe(game).placement().centre.x < first.x;
        for (int i = 0; i < 12; ++i) {
            const Vec2 finger = i % 2 ? leftFits : rightOnly;
            game.backend().pointerMove(finger);
            game.step();
            ASSERT_TRUE(loupe(game).isOpen());
            const Circle c = loupe(game).placement();
            EXPECT_EQ(c.centre.x < finger.x, onLeft) << "jumped sides at move " << i;
            EXPECT_GE(c.centre.x - c.radius, 0);
            EXPECT_LE(c.centre.x + c.radius, size.x);
        }
        game.backend().pointerRelease(first);
        game.step();
    }
}

TEST(MapLoupe, LiftingItJustOffACoastPicksTheCoastsProvinceAsATapThere) {
    GameHarness game(screen(1280, 720));
    ASSERT_TRUE(game.press("startExplorer"));
    game.run(0.5f);
    const Vec2 offYalova{262, 239};  // sea, 2 px off Yalova's shore (the sea-tap reach is 6 px)
    game.tap(offYalova);
    ASSERT_EQ(explorerSelection(game), kYalova) << "a tap there";
    game.tap(offYalova);
    ASSERT_EQ(explorerSelection(game), -1);
    EXPECT_TRUE(holdSlideLift(game, offYalova, offYalova));
    EXPECT_EQ(explorerSelection(game), kYalova) << "the loupe lifted there";
}

TEST(MapLoupe, ItSitsOnTheScreenClearOfTheFingerWhereverTheFingerIs) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{844, 390}, std::pair{1920, 1080}}) {
        GameHarness game(screen(w, h));
        const LoupeLook& look = loupe(game).look;
        const float scale = static_cast<float>(h) / 1080;
        const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
        for (float fx : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f})
            for (float fy : {0.0f, 0.05f, 0.3f, 0.6f, 1.0f}) {
                const Vec2 finger{fx * size.x, fy * size.y};
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " finger " + std::to_string(finger.x) + "," +
                             std::to_string(finger.y));
                const Circle c = placeLoupe(finger, size, scale, look);
                EXPECT_GE(c.centre.x - c.radius, 0);
                EXPECT_LE(c.centre.x + c.radius, size.x);
                EXPECT_GE(c.centre.y - c.radius, 0);
                EXPECT_LE(c.centre.y + c.radius, size.y);
                EXPECT_GE((c.centre - finger).length(), c.radius + look.fingerClearance * scale * 0.99f);
                if (finger.y - c.radius * 2 - look.fingerClearance * scale >= look.screenMargin * scale) {
                    EXPECT_LT(c.centre.y, finger.y) << "there was room above the finger";
                }
            }
    }
}

}  // namespace
