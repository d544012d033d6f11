// The world layer kept between frames must show what drawing the frame afresh shows: after
// recolouring, labels switched on and off, pans that move the kept picture, and once a zoom
// holds still. Both pictures are drawn from the same draw lists of the real game.
#include "platform/render/PictureRaster.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/LayerCache.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "tests/support/GameHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ilavi {
namespace {

constexpr int kW = 400, kH = 225;
constexpr long kTiny = 8;
constexpr long kSeams = 40;

// Pixels of two pictures that differ by more than a rounding in some channel.
long differing(const SDL_Surface* p, const SDL_Surface* q) {
    long count = 0;
    for (int y = 0; y < kH; ++y) {
        const auto* r = reinterpret_cast<const std::uint8_t*>(p->pixels) + static_cast<std::ptrdiff_t>(y) * p->pitch;
        const auto* s = reinterpret_cast<const std::uint8_t*>(q->pixels) + static_cast<std::ptrdiff_t>(y) * q->pitch;
        if (std::memcmp(r, s, kW * 4) == 0) continue;
        for (int x = 0; x < kW * 4; x += 4)
            for (int k = 0; k < 4; ++k)
                if (std::abs(r[x + k] - s[x + k]) > 2) {
                    ++count;
                    break;
                }
    }
    return count;
}

long differing(const SoftwareRenderer& a, const SoftwareRenderer& b) { return differing(a.surface(), b.surface()); }

// Pixels of two pictures that differ by more than resampling blurs: a channel by more than 40.
long farOff(const SoftwareRenderer& a, const SoftwareRenderer& b) {
    long count = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift = 8; shift < 32; shift += 8)
                if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 40) {
                    ++count;
                    break;
                }
        }
    return count;
}

class LayerCacheTest : public ::testing::Test {
protected:
    LayerCacheTest() : game_(options()) {
        // Text is measured as the window measures it, so its bounds are those of its pixels.
        game_.scene().setTextMetrics(fonts_.get());
        cached_.setLayerCache(true);
    }
    ~LayerCacheTest() override { game_.scene().setTextMetrics(nullptr); }

    static GameHarness::Options options() {
        GameHarness::Options o;
        o.width = kW;
        o.height = kH;
        return o;
    }

    // Steps one frame and draws it both ways; the number of pixels that differ.
    long frame() {
        game_.step();
        game_.backend().engine().draw(list_);
        cached_.render(list_);
        fresh_.render(list_);
        return differing(cached_, fresh_);
    }
    // Frames until the game has settled, each drawn both ways; the most pixels one differed by.
    long frames(int n) {
        long worst = 0;
        for (int i = 0; i < n; ++i) worst = std::max(worst, frame());
        return worst;
    }
    const LayerCache::Counts& counts() const { return cached_.painter()->layerCache()->counts(); }

    std::shared_ptr<const FontLibrary> fonts_ = std::make_shared<const FontLibrary>();
    GameHarness game_;
    SoftwareRenderer cached_{kW, kH, fonts_};
    SoftwareRenderer fresh_{kW, kH, fonts_};
    DrawList list_;
};

TEST_F(LayerCacheTest, RecolouringAndLabelsShowAtOnceWithoutDrawingItAllAgain) {
    ASSERT_TRUE(cached_.ok() && fresh_.ok());
    ASSERT_TRUE(game_.press("startExplorer"));
    EXPECT_EQ(frames(4), 0);
    const auto full = counts().fullRenders;
    const struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a province tapped fades to grey", [&] { game_.tapProvince("Konya"); }},
        {"another one taken instead", [&] { game_.tapProvince("Van"); }},
        {"regions coloured", [&] { game_.press("regionButton"); }},
        {"names shown", [&] { game_.press("namesButton"); }},
        {"names hidden again", [&] { game_.press("namesButton"); }},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(frames(8), 0) << s.what;
    }
    EXPECT_GT(counts().partialRenders, 0u);
    EXPECT_LE(counts().fullRenders, full + 1) << "a recolouring drew the whole map again";
}

TEST_F(LayerCacheTest, PansMoveThePictureAndDrawOnlyWhatComesIntoView) {
    ASSERT_TRUE(game_.press("startFind1"));
    frames(5);
    // Close in, then drag by whole pixels every way, far enough to leave the picture's margin.
    for (int i = 0; i < 8; ++i) {
        game_.backend().pointerMove({kW / 2.0f, kH / 2.0f});
        game_.backend().wheel(0.1f);
        frame();
    }
    EXPECT_GT(counts().scaledFrames, 0u);
    EXPECT_EQ(frames(3), 0) << "the zoom held still and the picture is not sharp again";
    const auto full = counts().fullRenders;
    const Vec2 c{kW / 2.0f, kH / 2.0f};
    for (Vec2 d : {Vec2{70, 0}, Vec2{-60, -50}, Vec2{0, 60}}) {
        game_.backend().pointerPress(c);
        frame();
        for (int k = 1; k <= 6; ++k) {
            game_.backend().pointerMove({c.x + d.x * static_cast<float>(k) / 6, c.y + d.y * static_cast<float>(k) / 6});
            // An edge that falls exactly between two pixels may round either way.
            EXPECT_LE(frame(), kTiny) << "dragging by " << d.x << ", " << d.y;
        }
        game_.backend().pointerRelease({c.x + d.x, c.y + d.y});
        EXPECT_LE(frames(20), kTiny) << "after the fling of " << d.x << ", " << d.y;
    }
    EXPECT_GT(counts().moves, 0u);
    EXPECT_EQ(counts().fullRenders, full) << "a pan drew the whole picture again";

    // Zooming out runs past the picture's edge: those frames are drawn straight, so in full.
    const auto direct = counts().directFrames;
    for (int i = 0; i < 8; ++i) {
        game_.backend().pointerMove({kW / 2.0f, kH / 2.0f});
        game_.backend().wheel(-0.1f);
        frame();
    }
    EXPECT_GT(counts().directFrames, direct);
    EXPECT_EQ(frames(3), 0) << "the zoom held still and the picture is not sharp again";
}

// A painter on a renderer's own target, as a window's GPU renderer is: SDL's software renderer
// over a surface, without the painter drawing into its pixels itself, so that the kept picture
// is one of the renderer's textures.
struct TargetScreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    std::unique_ptr<SdlPainter> painter;
    explicit TargetScreen(const FontLibrary* fonts) {
        if (renderer) painter = std::make_unique<SdlPainter>(renderer, fonts);
    }
    ~TargetScreen() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void paint(const DrawList& list) {
        painter->paint(list);
        SDL_RenderFlush(renderer);
    }
};

// There too a pan moves the picture (the texture copied onto a second one) and draws only the
// strips that come into view, and shows what a fresh drawing shows. SDL's own triangles round
// their edges a little differently inside a strip than across the whole picture: a few dozen
// pixels of a border may differ, a strip left stale or a picture moved wrong shows in hundreds.
TEST_F(LayerCacheTest, PansOnARenderersOwnTargetMoveItsTexture) {
    TargetScreen cached(fonts_.get()), fresh(fonts_.get());
    ASSERT_TRUE(cached.painter && fresh.painter);
    cached.painter->setLayerCache(true);
    auto frame = [&] {
        game_.step();
        game_.backend().engine().draw(list_);
        cached.paint(list_);
        fresh.paint(list_);
        return differing(cached.surface, fresh.surface);
    };
    ASSERT_TRUE(game_.press("startExplorer"));
    game_.press("namesButton");
    for (int i = 0; i < 8; ++i) {
        game_.backend().pointerMove({kW / 2.0f, kH / 2.0f});
        game_.backend().wheel(0.1f);
        frame();
    }
    for (int i = 0; i < 3; ++i) EXPECT_LE(frame(), kTiny) << "the zoom held still";
    const LayerCache::Counts& counts = cached.painter->layerCache()->counts();
    const auto full = counts.fullRenders;
    const Vec2 c{kW / 2.0f, kH / 2.0f};
    for (Vec2 d : {Vec2{70, 0}, Vec2{-60, -50}, Vec2{0, 60}}) {
        game_.backend().pointerPress(c);
        frame();
        for (int k = 1; k <= 6; ++k) {
            game_.backend().pointerMove({c.x + d.x * static_cast<float>(k) / 6, c.y + d.y * static_cast<float>(k) / 6});
            EXPECT_LE(frame(), kSeams) << "dragging by " << d.x << ", " << d.y;
        }
        game_.backend().pointerRelease({c.x + d.x, c.y + d.y});
        for (int i = 0; i < 20; ++i) EXPECT_LE(frame(), kSeams) << "after the fling of " << d.x << ", " << d.y;
    }
    EXPECT_GT(counts.moves, 0u);
    EXPECT_EQ(counts.fullRenders, full) << "a pan drew the whole picture again";
}

// On a screen that keeps two pictures, zooming in and back out to the whole map, and in again
// as far: each zoom that comes back shows the picture kept of it, with what changed meanwhile,
// and draws no whole picture again. Without a picture that reaches as far, zooming out makes
// one that reaches farther still.
TEST_F(LayerCacheTest, AZoomThatComesBackShowsThePictureKeptOfIt) {
    cached_.painter()->layerCache()->setTwoPicturesAbove(0);
    ASSERT_TRUE(game_.press("startExplorer"));
    EXPECT_EQ(frames(4), 0);
    // While the zoom moves the pictures are shown scaled, so only edges and letters may be off.
    long worstScaled = 0;
    auto wheel = [&](int notches) {
        for (int i = 0; i < std::abs(notches); ++i) {
            game_.backend().pointerMove({kW / 2.0f, kH / 2.0f});
            game_.backend().wheel(notches > 0 ? 0.1f : -0.1f);
            frame();
            worstScaled = std::max(worstScaled, farOff(cached_, fresh_));
        }
        return frames(3);
    };
    const auto full = counts().fullRenders;
    EXPECT_EQ(wheel(6), 0) << "closer";
    EXPECT_EQ(counts().fullRenders, full + 1);
    game_.tapProvince("Konya");
    EXPECT_EQ(frames(8), 0) << "a province taken while close";
    const auto direct = counts().directFrames;
    EXPECT_EQ(wheel(-10), 0) << "the whole map again, Konya taken on it too";
    EXPECT_EQ(wheel(6), 0) << "as close again";
    EXPECT_EQ(counts().returns, 2u);
    EXPECT_EQ(counts().fullRenders, full + 1);
    EXPECT_EQ(counts().directFrames, direct);
    EXPECT_LT(worstScaled, kW * kH / 10) << "a picture shown scaled out of place";

    // The renderer loses its pictures, as a window's does when its device is reset. Zooming
    // out, the picture made then reaches farther, and the frames after are shown from it.
    cached_.setLayerCache(false);
    cached_.setLayerCache(true);
    cached_.painter()->layerCache()->setTwoPicturesAbove(0);
    EXPECT_EQ(frames(3), 0);
    worstScaled = 0;
    EXPECT_EQ(wheel(-10), 0) << "the whole map, from no picture that reaches so far";
    EXPECT_LT(worstScaled, kW * kH / 10) << "the farther picture shown out of place";
    EXPECT_EQ(counts().directFrames, 1u) << "only the first frame is drawn straight on";
    EXPECT_EQ(counts().fullRenders, 3u) << "pictures at the zoom held, reaching farther, at the whole map";
}

// The screen is not cleared before the kept picture goes on it, so a frame must draw every pixel
// itself: two screens that held different colours come out alike, in every kind of frame,
// also scaled ones that a fresh drawing would not match, and with a view smaller than the screen;
// with one picture kept and with two.
TEST_F(LayerCacheTest, EveryFrameDrawsEveryPixelWhateverTheScreenHeld) {
    struct Pair {
        SoftwareRenderer magenta, green;
    };
    Pair one{{kW, kH, fonts_}, {kW, kH, fonts_}}, two{{kW, kH, fonts_}, {kW, kH, fonts_}};
    for (Pair* p : {&one, &two})
        for (SoftwareRenderer* r : {&p->magenta, &p->green}) {
            r->setLayerCache(true);
            if (p == &two) r->painter()->layerCache()->setTwoPicturesAbove(0);
        }
    auto frame = [&] {
        game_.step();
        game_.backend().engine().draw(list_);
        long worst = 0;
        for (Pair* p : {&one, &two}) {
            SDL_FillRect(p->magenta.surface(), nullptr, 0xFFFF00FFu);
            SDL_FillRect(p->green.surface(), nullptr, 0xFF00FF00u);
            p->magenta.render(list_);
            p->green.render(list_);
            worst = std::max(worst, differing(p->magenta, p->green));
        }
        return worst;
    };
    auto frames = [&](int n) {
        long worst = 0;
        for (int i = 0; i < n; ++i) worst = std::max(worst, frame());
        return worst;
    };
    const Vec2 c{kW / 2.0f, kH / 2.0f};
    auto wheel = [&](float notch) {
        long worst = 0;
        for (int i = 0; i < 8; ++i) {
            game_.backend().pointerMove(c);
            game_.backend().wheel(notch);
            worst = std::max(worst, frame());
        }
        return worst + frames(2);
    };
    ASSERT_TRUE(game_.press("startExplorer"));
    EXPECT_EQ(frames(4), 0) << "the first frames";
    game_.tapProvince("Konya");
    EXPECT_EQ(frames(4), 0) << "a province recoloured";
    EXPECT_EQ(wheel(0.1f), 0) << "zooming in, the picture scaled";
    game_.backend().pointerPress(c);
    frame();
    for (int k = 1; k <= 6; ++k) {
        game_.backend().pointerMove({c.x + 15.0f * static_cast<float>(k), c.y - 8.0f * static_cast<float>(k)});
        EXPECT_EQ(frame(), 0) << "dragging, the picture moved";
    }
    game_.backend().pointerRelease({c.x + 90, c.y - 48});
    EXPECT_EQ(frames(10), 0) << "the fling";
    EXPECT_EQ(wheel(-0.1f), 0) << "zooming out past the picture";
    game_.backend().setScreenSize(kW - 100, kH - 55);
    EXPECT_EQ(frames(3), 0) << "a view smaller than the screen";
    game_.backend().setScreenSize(kW, kH);
    EXPECT_EQ(frames(3), 0) << "the screen's size again";
    for (Pair* p : {&one, &two}) {
        const LayerCache::Counts& n = p->magenta.painter()->layerCache()->counts();
        EXPECT_GT(n.scaledFrames, 0u);
        EXPECT_GT(n.moves, 0u);
    }
    EXPECT_GT(one.magenta.painter()->layerCache()->counts().directFrames, 1u);
}

// Pixels drawn straight into memory: the part of a huge picture that shows, text coverage.
TEST(SdlPixelRaster, PicturesAndCoverageLandOnTheRightPixels) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    PixelTarget t{static_cast<std::uint32_t*>(s->pixels), s->pitch, 32, 16, 0, 0, 32, 16};
    auto at = [&](int x, int y) { return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]; };
    auto clear = [&] { SDL_FillRect(s, nullptr, 0xFFFFFFFFu); };

    // Four columns two texels wide, red, green, blue, black, stretched to 4 million pixels:
    // the screen shows the middle of the third one.
    Picture stripes;
    stripes.width = 8;
    stripes.height = 1;
    stripes.pixels = {0xFF0000FF, 0xFF0000FF, 0x00FF00FF, 0x00FF00FF, 0x0000FFFF, 0x0000FFFF, 0x000000FF, 0x000000FF};
    clear();
    drawPicture(t, stripes, {-2.5e6f, -10, 4e6f, 40}, colors::white);
    EXPECT_EQ(at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(at(31, 15), 0xFF0000FFu);

    // Tinted to half alpha over white, and clipped: only the clip's pixels change.
    clear();
    t.clipX0 = 8;
    t.clipX1 = 16;
    drawPicture(t, stripes, {0, 0, 32, 16}, Color{1, 1, 1, 0.5f});
    EXPECT_EQ(at(4, 8), 0xFFFFFFFFu);
    EXPECT_EQ(at(20, 8), 0xFFFFFFFFu);
    const std::uint32_t half = at(11, 8);  // between the two green texels' centres
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 3);  // green over white, half way
    EXPECT_EQ((half >> 8) & 0xFF, 0xFFu);

    // Two rows, red over blue, stretched down the whole target: the rows between blend each
    // channel by how far down they are, from all red to all blue.
    Picture rows;
    rows.width = 1;
    rows.height = 2;
    rows.pixels = {0xFF0000FF, 0x0000FFFF};
    t.clipX0 = 0;
    t.clipX1 = 32;
    drawPicture(t, rows, {0, 0, 32, 16}, colors::white);
    EXPECT_EQ(at(5, 0), 0xFFFF0000u);
    EXPECT_EQ(at(5, 15), 0xFF0000FFu);
    for (int y : {4, 7, 8, 11}) {
        const std::uint32_t p = at(31, y);
        const double down = std::clamp((y + 0.5) / 8 - 0.5, 0.0, 1.0);  // of the way to the blue row
        EXPECT_NEAR(static_cast<double>((p >> 16) & 0xFF), 255 * (1 - down), 1.5) << y;
        EXPECT_NEAR(static_cast<double>(p & 0xFF), 255 * down, 1.5) << y;
        EXPECT_EQ(p & 0xFF00FF00u, 0xFF000000u) << y;
    }

    // Coverage: full, half and none, in one colour.
    clear();
    const std::uint8_t mask[] = {255, 128, 0};
    drawMask(t, mask, 3, 1, 30, 2, colors::black);  // its last texel off the right edge
    EXPECT_EQ(at(30, 2), 0xFF000000u);
    EXPECT_NEAR(static_cast<int>(at(31, 2) & 0xFF), 127, 2);
    drawMask(t, mask, 3, 1, -1, 3, colors::red);  // its first texel off the left edge
    EXPECT_EQ(at(0, 3) >> 16, 0xFFFFu);
    EXPECT_NEAR(static_cast<int>(at(0, 3) & 0xFF), 127, 2);
    EXPECT_EQ(at(1, 3), 0xFFFFFFFFu);
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace ilavi
