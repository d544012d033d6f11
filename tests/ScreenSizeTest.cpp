// The screen follows its size: at every shape a player has, the whole map fits with the top band
// and the buttons clear of land, and a game resized mid-round looks as a fresh start at that
// size does (rendered headless and compared pixel for pixel where it matters).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "map/cityScript.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/ScreenWhole.h"
#include "scene/Theme.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

// A screen size in pixels, with the name that a failure message shows for it.
struct Size {
    int w, h;
    const char* name;
};
const Size kSizes[] = {{1440, 1080, "4:3"},     {1620, 1080, "3:2"},     {1920, 1080, "16:9"},
                       {2340, 1080, "19.5:9"},  {2520, 1080, "21:9"},    {900, 1350, "portrait window"}};

// Compares the red, green and blue of a packed pixel with a colour; red is in the top byte and the
// lowest byte is ignored. The tolerance is about five steps of 255: a channel 5 steps away differs
// by 0.0196 and matches, one 6 steps away differs by 0.0235 and does not.
bool near(std::uint32_t p, Color c) {
    auto ch = [p](int shift) { return static_cast<float>((p >> shift) & 0xFF) / 255; };
    return std::abs(ch(24) - c.r) < 0.02f && std::abs(ch(16) - c.g) < 0.02f && std::abs(ch(8) - c.b) < 0.02f;
}

// What a frame shows: where the land is, and whether any pixel is the camera's bare clear colour.
struct Frame {
    // The box starts inside out, so the first land pixel sets all four sides. If no land is found
    // it stays that way, with x1 and y1 at -1.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int bare = 0;
};

// Draws one frame in software and measures it. Drawing is switched on for a single step, and that
// step also lets a size set just before take effect, so the screen size is read only afterwards.
Frame render(GameHarness& game) {
    game.backend().setDrawing(true);
    game.step();
    game.backend().setDrawing(false);
    const int w = game.scene().screenWidth(), h = game.scene().screenHeight();
    SoftwareRenderer renderer(w, h);
    EXPECT_TRUE(renderer.ok());
    renderer.render(game.backend().drawList());
    Frame pic;
    // Every second pixel in each direction is looked at, so the sides of the box are exact only to
    // about two pixels and bare counts samples, not all pixels.
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            const std::uint32_t p = renderer.pixel(x, y);
            if (near(p, theme::seaDeep)) ++pic.bare;
            // Only land in the base province colour counts towards the box, so the frame has to be
            // taken while the provinces still wear it.
            if (near(p, theme::provinceBase)) {
                pic.x0 = std::min(pic.x0, x), pic.y0 = std::min(pic.y0, y);
                pic.x1 = std::max(pic.x1, x), pic.y1 = std::max(pic.y1, y);
            }
        }
    return pic;
}

// The parts of the interface that lie over land (sampled every 12 pixels).
std::set<std::string> overLand(GameHarness& game, const Size& s) {
    const EventSystem* ui = EventSystem::of(game.scene());
    const Camera& cam = *game.scene().mainCamera();
    std::set<std::string> out;
    for (int y = 0; y < s.h; y += 12)
        for (int x = 0; x < s.w; x += 12) {
            const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
            // The interface is hit in screen coordinates and the land in world coordinates, so the
            // same point goes through the camera for the second test. The set keeps each name once
            // however many samples hit it.
            if (GameObject* o = ui->raycast(p); o && Physics::shapeAt(game.scene(), cam.screenToWorldPoint(p).xy()))
                out.insert(o->name());
        }
    return out;
}

GameHarness::Options at(int w, int h) {
    GameHarness::Options o;
    o.width = w;
    o.height = h;
    return o;
}

}  // namespace

TEST(ScreenSize, EveryProvinceIsOnScreenAndClearOfTheInterfaceInEveryMode) {
    for (const Size& s : kSizes) {
        GameHarness game(at(s.w, s.h));
        for (const char* start : {"startFind1", "startPractice", "startElimination1", "startExplorer"}) {
            SCOPED_TRACE(std::string(s.name) + ", " + start);
            ASSERT_TRUE(game.press(start));
            game.run(0.5f);
            // Fetched anew for each mode, since the restart at the end of the loop replaces the
            // scene's objects.
            const EventSystem* ui = EventSystem::of(game.scene());
            ASSERT_NE(ui, nullptr);
            EXPECT_TRUE(overLand(game, s).empty()) << "over land: " << ::testing::PrintToString(overLand(game, s));
            // The grid in overLand can step over a small province between two samples, so the
            // point of each of the 81 provinces is also checked by itself.
            for (int i = 0; i < 81; ++i) {
                const Vec2 p = game.screenOfProvince(i);
                EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < static_cast<float>(s.w) && p.y < static_cast<float>(s.h))
                    << game.asset().provinces[static_cast<std::size_t>(i)].name << " is off the screen";
                // The name in the message is read through the raycast result, which is null when
                // the check passes. That is fine because gtest evaluates the streamed part only on
                // failure.
                EXPECT_EQ(ui->raycast(p), nullptr)
                    << game.asset().provinces[static_cast<std::size_t>(i)].name << " lies under "
                    << ui->raycast(p)->name();
            }
            // Goes back to the menu, where the next mode's start button can be pressed.
            game.restart();
        }
    }
}

TEST(ScreenSize, TheRegionLegendNamesTheSevenOverNoLandWhileTheRegionsShow) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(s.name);
        GameHarness game(at(s.w, s.h));
        ASSERT_TRUE(game.press("startExplorer"));
        game.run(0.5f);
        EXPECT_FALSE(game.isShown("regionLegend"));
        ASSERT_TRUE(game.press("regionButton"));
        ASSERT_TRUE(game.isShown("regionLegend"));
        std::vector<std::string> names;
        // Each legend item has its swatch as child 0 and its label as child 1. The label is the
        // short name: "Ege" stands for the provinces whose region is "Ege Bölgesi".
        for (GameObject* item : game.findAny("regionLegend")->children()) {
            names.push_back(item->child(1)->getComponent<Text>()->text);
            // Its swatch is the fill its provinces have on the map.
            const Color swatch = item->child(0)->getComponent<Image>()->color;
            for (GameObject* shape : game.gm().map->children()) {
                if (shape->getComponent<cityScript>()->region == names.back() + " Bölgesi") {
                    EXPECT_EQ(shape->getComponent<SpriteRenderer>()->color, swatch) << names.back();
                }
            }
        }
        // Compares the order of the items as well as their names.
        EXPECT_EQ(names, (std::vector<std::string>{"Marmara", "Ege", "Akdeniz", "İç Anadolu", "Karadeniz",
                                                   "Doğu Anadolu", "Güneydoğu Anadolu"}));
        // Checked again here because the legend adds interface that was hidden when the mode
        // started.
        EXPECT_TRUE(overLand(game, s).empty()) << "over land: " << ::testing::PrintToString(overLand(game, s));
        EXPECT_TRUE(elementsCutOff(game.scene()).empty()) << ::testing::PrintToString(elementsCutOff(game.scene()));
        ASSERT_TRUE(game.press("regionButton"));
        EXPECT_FALSE(game.isShown("regionLegend"));
    }
}

TEST(ScreenSize, AResizeMidRoundLooksAsAFreshStartAtThatSize) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(s.name);
        Frame want;
        float wantSize = 0;
        {  // one game at a time: the game's managers are the process's
            GameHarness fresh(at(s.w, s.h));
            ASSERT_TRUE(fresh.press("startFind1"));
            fresh.run(0.5f);
            want = render(fresh);
            wantSize = fresh.scene().mainCamera()->orthographicSize;
        }

        // Starts at a size that is not in kSizes, so each case is a real change of size in a
        // running round.
        GameHarness game(at(1280, 720));
        ASSERT_TRUE(game.press("startFind1"));
        game.run(0.5f);
        game.backend().setScreenSize(s.w, s.h);
        // The step inside render is the first after the resize, so the camera is read only after
        // it.
        const Frame got = render(game);
        const Camera& cam = *game.scene().mainCamera();

        EXPECT_FLOAT_EQ(cam.orthographicSize, wantSize);
        EXPECT_EQ(got.bare, 0) << "the sea picture does not cover the screen";
        EXPECT_EQ(want.bare, 0);
        // Two pixels of difference are allowed because render samples every second pixel.
        for (auto [a, b] : {std::pair{got.x0, want.x0}, std::pair{got.y0, want.y0}, std::pair{got.x1, want.x1},
                            std::pair{got.y1, want.y1}})
            EXPECT_NEAR(a, b, 2) << "the land's box differs from a fresh start's";
    }
}

TEST(ScreenSize, AZoomedInViewStaysZoomedInAndInsideTheMapAfterAResize) {
    GameHarness game(at(1920, 1080));
    ASSERT_TRUE(game.press("startExplorer"));
    game.run(0.5f);
    Camera& cam = *game.scene().mainCamera();
    // The pointer is far from the centre of the 1920 by 1080 screen, so the zoom is aimed off
    // centre and the view ends up away from the middle of the map, where a change of shape could
    // push it past the edge.
    for (int i = 0; i < 6; ++i) {
        game.backend().pointerMove({1800, 300});
        game.backend().wheel(0.3f);
        game.step();
    }
    const float zoomed = cam.orthographicSize;
    // The same game goes through all the sizes in turn, so each resize starts from the view the
    // previous one left.
    for (const Size& s : kSizes) {
        SCOPED_TRACE(s.name);
        game.backend().setScreenSize(s.w, s.h);
        game.step();
        EXPECT_FLOAT_EQ(cam.orthographicSize, zoomed);
        // The view lies within the whole-map view of this size.
        const float whole = 0.5f * theme::mapBoxHeight, aspect = static_cast<float>(s.w) / static_cast<float>(s.h);
        // The whole-map view holds the full map box, and the tighter direction decides its size.
        // With an invented box 20 wide and 10 high, aspect 2.33 gives a half width of max(11.7,
        // 10) = 11.7 and a half height of 5; aspect 0.67 gives max(3.3, 10) = 10 and a half height
        // of 10 / 0.67 = 15.
        const float wholeHalfWidth = std::max(whole * aspect, 0.5f * theme::mapBoxWidth);
        const Vec3 p = cam.transform().position();
        // orthographicSize is half the height of the view, so the camera's offset plus half the
        // view must stay within half the whole-map view. The small margin absorbs float rounding.
        EXPECT_LE(std::abs(p.x) + zoomed * aspect, wholeHalfWidth + 1e-3f);
        EXPECT_LE(std::abs(p.y) + zoomed, std::max(whole, wholeHalfWidth / aspect) + 1e-3f);
    }
}
