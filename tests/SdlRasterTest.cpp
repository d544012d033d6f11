// Shapes filled in memory: a mesh covers each pixel exactly once (no seams, no double
// blending), whatever the winding; colours interpolate and blend; rings fill the pixels their
// triangulation fills; nothing lands outside the clip or the picture.
#include "platform/render/TriangleRaster.h"

#include "map/MapAsset.h"
#include "tests/support/GameHarness.h"
#include "platform/render/RingRaster.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace ilavi {
namespace {

struct Canvas {
    int w, h;
    std::vector<std::uint32_t> px;
    Canvas(int w_, int h_, std::uint32_t fill = 0xFF000000) : w(w_), h(h_), px(static_cast<std::size_t>(w_ * h_), fill) {}
    PixelTarget target() { return {px.data(), w * 4, w, h, 0, 0, w, h}; }
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
    int green(int x, int y) const { return static_cast<int>((at(x, y) >> 8) & 0xFF); }
};

void fill(Canvas& c, const std::vector<Vertex>& v) { fillTriangles(c.target(), v.data(), v.size()); }

// Draws a shape far larger than the picture through a clip of 20×20 pixels: every pixel of the
// clip changes, none outside it.
void expectOnlyTheClip(const std::function<void(const PixelTarget&)>& draw) {
    const std::uint32_t ground = 0xFF000000;
    Canvas c(50, 40, ground);
    PixelTarget t = c.target();
    t.clipX0 = 10;
    t.clipY0 = 5;
    t.clipX1 = 30;
    t.clipY1 = 25;
    draw(t);
    int inside = 0, outside = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const bool in = x >= 10 && x < 30 && y >= 5 && y < 25;
            (in ? inside : outside) += c.at(x, y) != ground;
        }
    EXPECT_EQ(inside, 20 * 20);
    EXPECT_EQ(outside, 0);
}

TEST(SdlRaster, AMeshCoversEveryPixelOnce) {
    // A jittered grid of points (its cells stay convex) split into triangles with random
    // diagonals and windings, drawn at half alpha: a gap stays black, a pixel covered twice
    // comes out brighter.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    std::bernoulli_distribution coin;
    const int n = 24;
    const float cell = 9.37f;
    std::vector<Vec2> grid;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            grid.push_back({4 + (i + (i % n ? jitter(rng) : 0)) * cell, 4 + (j + (j % n ? jitter(rng) : 0)) * cell});
    auto point = [&](int i, int j) { return grid[static_cast<std::size_t>(j * (n + 1) + i)]; };
    const Color half{1, 1, 1, 0.5f};
    std::vector<Vertex> mesh;
    auto tri = [&](Vec2 a, Vec2 b, Vec2 c) {
        if (coin(rng)) std::swap(b, c);
        mesh.insert(mesh.end(), {{a, half}, {b, half}, {c, half}});
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            Vec2 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            if (coin(rng)) {
                tri(a, b, c);
                tri(a, c, d);
            } else {
                tri(a, b, d);
                tri(b, c, d);
            }
        }
    // A fan around one point, as a province's triangulation has.
    const Vec2 centre{300.3f, 120.6f};
    for (int k = 0; k < 40; ++k) {
        const float a0 = 6.2831853f * k / 40, a1 = 6.2831853f * (k + 1) / 40;
        tri(centre, {centre.x + 70 * std::cos(a0), centre.y + 70 * std::sin(a0)},
            {centre.x + 70 * std::cos(a1), centre.y + 70 * std::sin(a1)});
    }

    Canvas c(400, 240);
    fill(c, mesh);
    int wrong = 0, checked = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            const bool inGrid = cx > 4 && cx < 4 + n * cell && cy > 4 && cy < 4 + n * cell;
            const float dx = cx - centre.x, dy = cy - centre.y;
            const bool inFan = dx * dx + dy * dy < 68 * 68;
            if (!inGrid && !inFan) continue;
            ++checked;
            wrong += c.green(x, y) != 128;
        }
    EXPECT_GT(checked, 50000);
    EXPECT_EQ(wrong, 0) << "pixels left out or blended twice";
}

TEST(SdlRaster, ColoursInterpolateAndBlendAsSdlDoes) {
    Canvas c(100, 100, 0xFF000000);
    fill(c, {{{0, 0}, colors::red}, {{100, 0}, colors::green}, {{0, 100}, Color{0, 0, 1, 1}}});
    const std::uint32_t nearRed = c.at(1, 1), middle = c.at(33, 33);
    EXPECT_GT((nearRed >> 16) & 0xFF, 240u);
    EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), 85, 4);
    EXPECT_NEAR(static_cast<int>((middle >> 8) & 0xFF), 85, 4);
    EXPECT_NEAR(static_cast<int>(middle & 0xFF), 85, 4);

    const struct {
        std::uint32_t under;
        Color over;
        std::uint32_t expected;
    } blends[] = {
        {0xFF000000, Color{1, 1, 1, 0.5f}, 0xFF808080},
        {0xFF0000FF, Color{1, 0, 0, 0.25f}, 0xFF4000BF},
        {0x00000000, Color{1, 1, 1, 0.5f}, 0x80808080},  // alpha adds up like SDL's blend
        {0xFF123456, Color{1, 1, 1, 0}, 0xFF123456},
        {0xFF123456, Color{0.2f, 0.4f, 0.6f, 1}, 0xFF336699},
    };
    for (auto b : blends) {
        Canvas one(4, 4, b.under);
        fill(one, {{{0, 0}, b.over}, {{4, 0}, b.over}, {{0, 4}, b.over}, {{4, 0}, b.over}, {{4, 4}, b.over},
                   {{0, 4}, b.over}});
        EXPECT_EQ(one.at(2, 2), b.expected) << std::hex << b.under;
    }
}

TEST(SdlRaster, NothingLandsOutsideTheClipOrThePicture) {
    const std::uint32_t ground = 0xFF000000;
    const Color red = colors::red;
    // Far beyond the picture on every side (the sanitizer catches a stray write).
    expectOnlyTheClip([&](const PixelTarget& t) {
        const std::vector<Vertex> big{{{-1e6f, -1e6f}, red}, {{1e6f, -1e6f}, red}, {{0, 1e6f}, red}};
        fillTriangles(t, big.data(), big.size());
    });

    Canvas skipped(20, 20, ground);
    fill(skipped, {{{0, 0}, red}, {{1e9f, 0}, red}, {{0, 20}, red},       // too far to draw exactly
                   {{0, 0}, red}, {{10, 10}, red}, {{20, 20}, red},       // no area
                   {{0, 0}, red}, {{NAN, 0}, red}, {{0, 20}, red}});
    for (auto p : skipped.px) ASSERT_EQ(p, ground);
}

TEST(SdlRaster, ARoundedRectangleCoversEachPixelOnce) {
    // At half alpha a pixel blended twice comes out brighter than one blended once.
    const Color half{1, 1, 1, 0.5f};
    const struct {
        Rect rect;
        float radius;
    } cases[] = {{{3.3f, 2.7f, 120.4f, 60.9f}, 14.6f}, {{10, 10, 80, 80}, 40}, {{0.5f, 4.25f, 90.1f, 30}, 2.2f},
                 {{7.7f, 7.7f, 50.3f, 70.1f}, 0.3f}};
    for (const auto& c : cases) {
        Canvas canvas(140, 100);
        fill(canvas, roundedRectTriangles(c.rect, c.radius, half));
        int inside = 0;
        for (int y = 0; y < canvas.h; ++y)
            for (int x = 0; x < canvas.w; ++x) {
                ASSERT_LE(canvas.green(x, y), 128) << "blended twice at " << x << "," << y;
                inside += canvas.green(x, y) == 128;
            }
        // No hole: every pixel whose centre lies well inside the rounded shape is covered.
        const float r = c.radius;
        for (int y = 0; y < canvas.h; ++y)
            for (int x = 0; x < canvas.w; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float qx = std::clamp(px, c.rect.x + r, c.rect.xMax() - r);
                const float qy = std::clamp(py, c.rect.y + r, c.rect.yMax() - r);
                const bool wellInside = px > c.rect.x + 1.5f && px < c.rect.xMax() - 1.5f &&
                                        py > c.rect.y + 1.5f && py < c.rect.yMax() - 1.5f &&
                                        std::hypot(px - qx, py - qy) <= std::max(r - 1.5f, 0.0f);
                if (wellInside) {
                    ASSERT_EQ(canvas.green(x, y), 128) << "a hole at " << x << "," << y;
                }
            }
        EXPECT_GT(inside, 0);
    }
}

TEST(SdlRaster, RingsFillWhatTheirTriangulationFills) {
    // A frame: a square with a square hole, its rings running opposite ways, in eight triangles.
    const Color half{1, 1, 1, 0.5f};
    const std::vector<std::vector<Vec2>> frame{{{5.3f, 4.7f}, {60.2f, 4.7f}, {60.2f, 50.4f}, {5.3f, 50.4f}},
                                               {{20.5f, 15.1f}, {20.5f, 35.6f}, {40.8f, 35.6f}, {40.8f, 15.1f}}};
    const auto& o = frame[0];
    const auto& i = frame[1];
    std::vector<Vertex> tris;
    auto quad = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
        tris.insert(tris.end(), {{a, half}, {b, half}, {c, half}, {a, half}, {c, half}, {d, half}});
    };
    quad(o[0], o[1], i[3], i[0]);
    quad(o[1], o[2], i[2], i[3]);
    quad(o[2], o[3], i[1], i[2]);
    quad(o[3], o[0], i[0], i[1]);
    // Drawn y down: world y = -pixel y.
    auto flipped = frame;
    for (auto& ring : flipped)
        for (auto& p : ring) p.y = -p.y;
    Canvas byTriangles(70, 60), byRings(70, 60);
    fill(byTriangles, tris);
    fillRings(byRings.target(), flipped, {0, 0}, {1, 1}, half);
    EXPECT_EQ(byRings.px, byTriangles.px);
    EXPECT_EQ(byRings.green(30, 25), 0) << "the hole is filled";
    EXPECT_EQ(byRings.green(10, 10), 128);

    // The country: its coast and borders against every province's triangles, as the menu's
    // silhouette draws it at 1280 pixels wide. Only pixels whose centres lie within a hair of
    // the coast may differ.
    const MapAsset* asset = &shippedMapAsset();
    ASSERT_TRUE(asset);
    const float scale = 1200 / asset->bounds.w;
    const Vec2 origin{640 - (asset->bounds.x + asset->bounds.w / 2) * scale,
                      300 + (asset->bounds.y + asset->bounds.h / 2) * scale};
    std::vector<Vertex> country;
    for (const auto& p : asset->provinces)
        for (Vec2 v : p.triangles) country.push_back({{origin.x + v.x * scale, origin.y - v.y * scale}, half});
    Canvas whole(1280, 600), ringed(1280, 600);
    fill(whole, country);
    fillRings(ringed.target(), asset->outline, origin, {scale, scale}, half);
    int inside = 0, differ = 0;
    for (std::size_t k = 0; k < whole.px.size(); ++k) {
        inside += whole.px[k] != 0xFF000000;
        differ += whole.px[k] != ringed.px[k];
    }
    EXPECT_GT(inside, 100000);
    EXPECT_LT(differ, inside / 1000);

    // Each province by its own rings: neighbours meet without a gap or a pixel blended twice.
    Canvas provinces(1280, 600);
    for (const auto& p : asset->provinces) fillRings(provinces.target(), p.mesh->outlines, origin, {scale, scale}, half);
    int twice = 0;
    differ = 0;
    for (std::size_t k = 0; k < whole.px.size(); ++k) {
        twice += ((provinces.px[k] >> 8) & 0xFF) > 128;
        differ += whole.px[k] != provinces.px[k];
    }
    EXPECT_EQ(twice, 0);
    EXPECT_LT(differ, inside / 1000);
}

TEST(SdlRaster, RingsStayInTheClipAndSkipBadPoints) {
    const std::uint32_t ground = 0xFF000000;
    expectOnlyTheClip([](const PixelTarget& t) {
        fillRings(t, {{{-1e6f, 1e6f}, {1e6f, 1e6f}, {0, -1e6f}}}, {0, 0}, {1, 1}, colors::red);
    });

    Canvas skipped(20, 20, ground);
    for (const std::vector<Vec2>& ring : std::vector<std::vector<Vec2>>{
             {{0, 0}, {1e9f, 0}, {0, -20}},   // too far to draw exactly
             {{0, 0}, {NAN, 0}, {0, -20}},    // not a number
             {{0, 0}, {10, -10}, {20, -20}},  // no area
             {{0, 0}, {20, 0}}})              // not a ring
        fillRings(skipped.target(), {ring}, {0, 0}, {1, 1}, colors::red);
    for (auto p : skipped.px) ASSERT_EQ(p, ground);
}

}  // namespace
}  // namespace ilavi
