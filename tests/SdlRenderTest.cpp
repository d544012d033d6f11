// The software renderer turns a draw list into the right pixels: triangles, blending, clips,
// pictures and text, read back from memory with no display.
#include "platform/render/MeshTriangles.h"
#include "platform/render/Sprite.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ilavi {
namespace {

// Draw lists are built by hand, rendered into memory, and compared pixel by pixel with colours
// packed as 0xRRGGBBAA. Shape tests probe chosen pixels through rgba() and near(), while several
// text tests first reduce a frame to a map of dark pixels with ink(). Many renderers share the
// font library from fonts(), so its state carries over from test to test; where that would matter,
// a test builds its own library. The cache tests reach the painter behind the renderer and read
// its counters.
constexpr int kW = 64, kH = 48;

// Adding 0.5 before the cast rounds to nearest, so 0.5 gives 127.5 + 0.5 = 128 = 0x80. Channels
// must lie in 0..1: a larger value would spill into the neighbouring channel's bits.
std::uint32_t rgba(Color c) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); };
    return ch(c.r) << 24 | ch(c.g) << 16 | ch(c.b) << 8 | ch(c.a);
}

// Whether two 0xRRGGBBAA colours differ by at most tol in every channel.
bool near(std::uint32_t a, std::uint32_t b, int tol) {
    // Alpha sits in the low byte, so it is compared too. The casts to int come before the
    // subtraction because an unsigned difference would wrap: 0x80 against 0x83 must give -3, which
    // passes at a tolerance of 3.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tol) return false;
    return true;
}

// The library is made on the first call and kept until the process ends, so it outlives the
// renderers and painters that borrow it. Its faces may already have served other sizes when a test
// starts.
std::shared_ptr<FontLibrary> fonts() {
    static auto lib = std::make_shared<FontLibrary>();
    return lib;
}

void triangle(DrawList& l, Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) {
    l.triangles({{a, ca}, {b, cb}, {c, cc}});
}

// A fresh picture on each call, held by nobody but the caller. The texture cache test relies on
// this: once its draw list is gone, no owner of the picture remains there.
PicturePtr quadrants() {
    auto p = std::make_shared<Picture>();
    p->width = 2;
    p->height = 2;
    p->pixels = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x00000000};  // red, green / blue, clear
    return p;
}

TEST(SdlSoftwareRenderer, DrawsEachKindOfCommandIntoTheRightPixels) {
    const Color white = colors::white, red = colors::red, blue{0, 0, 1, 1};
    // The tolerance applies per channel: 0 for flat opaque colour, more where blending,
    // interpolation or scaling may round differently.
    struct Probe {
        int x, y;
        std::uint32_t expected;
        int tol;
    };
    const struct Case {
        const char* name;
        std::function<void(DrawList&)> draw;
        std::vector<Probe> probes;
    } cases[] = {
        {"opaque triangle over the clear colour",
         [&](DrawList& l) { triangle(l, {10, 10}, {50, 10}, {10, 40}, red, red, red); },
         {{15, 15, rgba(red), 0}, {45, 35, rgba(white), 0}, {5, 5, rgba(white), 0}}},
        {"per-vertex colours blend across the triangle",
         [&](DrawList& l) { triangle(l, {0, 0}, {64, 0}, {0, 48}, red, red, blue); },
         {{2, 0, rgba(red), 12}, {0, 46, rgba(blue), 24}, {2, 24, 0x800080FF, 30}}},
        {"half-transparent rectangle blends with what is under it",
         [&](DrawList& l) { l.rect({0, 0, kW, kH}, red.withAlpha(0.5f)); },
         {{30, 20, 0xFF8080FF, 3}}},
        {"clip keeps drawing inside its rectangle",
         [&](DrawList& l) {
             // The clip is x, y, width, height with its far edges left out: 16 + 16 = 32 and 8 +
             // 16 = 24. So (31, 23) is the last pixel painted, while x = 32 and y = 24 stay white.
             l.pushClip({16, 8, 16, 16});
             l.rect({0, 0, kW, kH}, red);
             l.popClip();
         },
         {{16, 8, rgba(red), 0}, {31, 23, rgba(red), 0}, {15, 8, rgba(white), 0}, {32, 23, rgba(white), 0},
          {20, 24, rgba(white), 0}}},
        {"nested clips intersect and popping restores the outer one",
         [&](DrawList& l) {
             // The two clips share x 16..31 and y 0..15. The probe at (40, 8) lies in the inner
             // clip alone and (8, 8) in the outer alone, so both stay white.
             l.pushClip({0, 0, 32, 48});
             l.pushClip({16, 0, 48, 16});
             l.rect({0, 0, kW, kH}, red);
             l.popClip();
             // Drawn under the outer clip again: (8, 40) is outside the popped inner clip and must
             // turn blue, while (40, 40) is still cut off at x = 32.
             l.rect({0, 32, kW, 16}, blue);
             l.popClip();
         },
         {{20, 8, rgba(red), 0}, {40, 8, rgba(white), 0}, {8, 8, rgba(white), 0}, {8, 40, rgba(blue), 0},
          {40, 40, rgba(white), 0}}},
        {"disjoint nested clips draw nothing",
         [&](DrawList& l) {
             // Intersecting these gives a left edge of 32 and a right edge of 16. Such an inverted
             // clip has to count as empty, not as no clip or as the inner rectangle alone.
             l.pushClip({0, 0, 16, 16});
             l.pushClip({32, 32, 16, 16});
             l.rect({0, 0, kW, kH}, red);
             l.popClip();
             l.popClip();
         },
         {{8, 8, rgba(white), 0}, {40, 40, rgba(white), 0}}},
        {"an unmatched pop is ignored",
         [&](DrawList& l) {
             // There is no clip to pop here. The full-size rectangle that follows shows that the
             // stray pop leaves drawing unclipped.
             l.popClip();
             l.rect({0, 0, kW, kH}, red);
         },
         {{4, 4, rgba(red), 0}, {60, 44, rgba(red), 0}}},
        {"picture scaled to its rectangle, transparent texels let the ground through",
         [&](DrawList& l) { l.picture(quadrants(), {8, 8, 40, 40}); },
         {{9, 9, rgba(red), 8}, {46, 9, rgba(colors::green), 8}, {9, 46, rgba(blue), 8}, {46, 46, rgba(white), 8},
          {4, 4, rgba(white), 0}}},
        {"picture tint multiplies its colours and alpha",
         [&](DrawList& l) { l.picture(quadrants(), {8, 8, 40, 40}, Color{1, 1, 1, 0.5f}); },
         {{9, 9, 0xFF8080FF, 8}}},
        {"triangles with a point at infinity are skipped, the rest drawn",
         [&](DrawList& l) {
             // Both triangles go in one call, so the blue probe shows that a bad point does not
             // cost the rest of its batch.
             l.triangles({{{0, 0}, red}, {{std::numeric_limits<float>::infinity(), 0}, red}, {{0, 40}, red},
                          {{0, 0}, blue}, {{60, 0}, blue}, {{0, 40}, blue}});
         },
         {{4, 4, rgba(blue), 0}}},
    };

    // One renderer draws the cases in turn, so a clip or pixels left behind by one case would show
    // up in the next.
    SoftwareRenderer r(kW, kH, fonts());
    ASSERT_TRUE(r.ok());
    for (const auto& c : cases) {
        DrawList list;
        list.clearColor = white;
        c.draw(list);
        r.render(list);
        for (const auto& p : c.probes)
            EXPECT_TRUE(near(r.pixel(p.x, p.y), p.expected, p.tol))
                << c.name << " at (" << p.x << ", " << p.y << "): got " << std::hex << r.pixel(p.x, p.y)
                << ", expected " << p.expected;
    }
}

TEST(SdlSoftwareRenderer, AMeshOfManyChunksIsPlacedAndEachPixelBlendedOnce) {
    // A grid of many more triangles than one chunk of vertices, y up in its own units, and a
    // ring of many more edges: at half alpha a triangle dropped between chunks shows white, one
    // drawn twice shows darker.
    auto mesh = std::make_shared<Mesh>();
    // At half a pixel a unit, a cell of 2 by 2 units covers exactly one pixel, and the diagonal
    // between its two triangles runs through the pixel's centre. Exactly one of the two must claim
    // that pixel, which is the hardest case for blending once.
    const int cols = 40, rows = 30;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const Vec2 a{2.0f * i, 2.0f * j}, b{a.x + 2, a.y}, c{a.x + 2, a.y + 2}, d{a.x, a.y + 2};
            mesh->triangles.insert(mesh->triangles.end(), {a, b, c, a, c, d});
        }
    std::vector<Vec2> ring;  // the grid's bottom edge and back, a point every tenth of a unit
    // A tenth of a unit is 0.05 pixels, so some twenty edges fall within one pixel. Border pieces
    // that overlap at their joins would blend that pixel many times over.
    for (int k = 0; k <= 800; ++k) ring.push_back({0.1f * k, 0});
    // Returning at y = -8 puts the lower side at pixel row 40 + 8 * 0.5 = 44, clear of the grid,
    // where the border can be probed against plain white.
    for (int k = 800; k >= 0; --k) ring.push_back({0.1f * k, -8});
    mesh->outlines.push_back(ring);
    // Called once the triangles and the ring are in, so that the bounds describe the finished
    // mesh.
    mesh->computeBounds();
    // Guards the test itself: 40 * 30 * 6 = 7200 fill vertices must span more than two chunks, or
    // no chunk boundary would be exercised.
    ASSERT_GT(mesh->triangles.size(), 2 * kMeshChunkVertices);
    // The same guard for the border, counted at two triangles an edge: 1602 points give 9612
    // vertices.
    ASSERT_GT(6 * ring.size(), 2 * kMeshChunkVertices);

    const Color red = colors::red, halfRed = red.withAlpha(0.5f), blue{0, 0, 1, 0.5f};
    SoftwareRenderer r(kW, kH, fonts());
    DrawList list;
    list.clearColor = colors::white;
    // Half a pixel a unit, its origin at (10, 40): the grid covers x 10..50, y 10..40.
    list.mesh(mesh, {10, 40}, {0.5f, 0.5f}, halfRed, blue, 2);
    r.render(list);
    // Half red over white leaves green and blue at 0x80. A second blend would take them to about
    // 0x40 and a missed pixel would keep 0xFF, both far beyond the tolerance of 3.
    const std::uint32_t once = 0xFF8080FF;
    // The range stops short of the grid's rim, since the border along its bottom edge reaches
    // about one pixel to either side of row 40.
    for (int y = 11; y < 39; ++y)
        for (int x = 11; x < 49; ++x)
            ASSERT_TRUE(near(r.pixel(x, y), once, 3)) << "(" << x << ", " << y << "): " << std::hex << r.pixel(x, y);
    EXPECT_EQ(r.pixel(5, 20), rgba(colors::white)) << "left of the mesh";
    EXPECT_EQ(r.pixel(30, 5), rgba(colors::white)) << "above it";
    EXPECT_EQ(r.pixel(30, 42), rgba(colors::white)) << "between the grid and the lower side of the ring";
    EXPECT_TRUE(near(r.pixel(30, 44), 0x8080FFFF, 3)) << "the ring's lower side, two pixels wide, blended once: "
                                                      << std::hex << r.pixel(30, 44);

    DrawList bare;  // no fill and no border: nothing
    bare.clearColor = colors::white;
    bare.mesh(mesh, {10, 40}, {0.5f, 0.5f}, red.withAlpha(0), blue, 0);
    r.render(bare);
    EXPECT_EQ(r.pixel(30, 20), rgba(colors::white));
}

// Dark pixels of one line of black text drawn on white.
struct Ink {
    std::vector<bool> dark;
    // The extremes start out of range so that the first dark pixel replaces them. A blank picture
    // keeps count 0, top 1 << 30 and bottom and right -1, so check the count before trusting the
    // others.
    int w, h, count = 0, top = 1 << 30, bottom = -1, right = -1;
    bool at(int x, int y) const { return dark[static_cast<std::size_t>(y * w + x)]; }
};

// The text starts at (10, 10) on a 200 by 100 canvas, and whatever falls outside is not counted.
// Callers must keep text and size small enough to fit.
Ink ink(const std::string& text, float size, bool bold = false, bool underline = false) {
    SoftwareRenderer r(200, 100, fonts());
    DrawList list;
    list.clearColor = colors::white;
    list.text(text, {10, 10}, size, colors::black, bold, underline);
    r.render(list);
    Ink out{std::vector<bool>(200 * 100), 200, 100};
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (((r.pixel(x, y) >> 24) & 0xFF) < 128) {
                out.dark[static_cast<std::size_t>(y * 200 + x)] = true;
                ++out.count;
                out.top = std::min(out.top, y);
                out.bottom = std::max(out.bottom, y);
                out.right = std::max(out.right, x);
            }
    return out;
}

TEST(SdlSoftwareRenderer, TextLandsInsideTheBoxItsMetricsPromise) {
    ASSERT_TRUE(fonts()->available()) << "the build copies the fonts next to the test binary";
    const std::string label = "Ankara";  // no descenders: the underline is the lowest ink
    const float size = 40;
    Ink plain = ink(label, size);
    // Without ink, the bounds checks below would pass by themselves: top would be 1 << 30, bottom
    // and right -1.
    ASSERT_GT(plain.count, 100);
    EXPECT_GE(plain.top, 10);
    EXPECT_LE(plain.bottom, 10 + fonts()->lineHeight(size));
    EXPECT_LE(plain.right, 10 + fonts()->width(label, size, false));

    Ink bold = ink(label, size, true);
    EXPECT_GT(bold.count, plain.count * 1.15) << "bold draws with the bold face";
    EXPECT_GT(fonts()->width(label, size, true), fonts()->width(label, size, false));

    Ink underlined = ink(label, size, false, true);
    ASSERT_GT(underlined.bottom, plain.bottom - 4);
    // The lowest inked row is taken to be the underline. Letters alone would leave gaps between
    // their feet, so a run of nine tenths of the word's width tells a line from glyphs.
    int row = underlined.bottom, run = 0;
    for (int x = 0; x < underlined.w; ++x) run += underlined.at(x, row) ? 1 : 0;
    EXPECT_GT(run, fonts()->width(label, size, false) * 0.9) << "the underline spans the word";
}

TEST(SdlSoftwareRenderer, ALabelLooksTheSameWhateverSizesWereDrawnBefore) {
    ASSERT_TRUE(fonts()->available());
    // Each library, its faces fresh, draws the label first; one draws other sizes and the
    // other face in between. Nothing is kept between renders, so each is drawn anew.
    auto pixels = [](const std::vector<std::pair<float, bool>>& before) {
        auto lib = std::make_shared<FontLibrary>();
        SoftwareRenderer r(220, 60, lib);
        // With no room in the cache, the final label cannot be served from an earlier rendering
        // and has to come from the faces in their current state.
        r.painter()->setTextCacheBytes(0);
        for (auto [size, bold] : before) {
            DrawList list;
            list.text("Şanlıurfa 63", {4, 4}, size, colors::black, bold);
            r.render(list);
        }
        DrawList list;
        list.clearColor = colors::white;
        list.text("Şanlıurfa 63", {4, 4}, 30, colors::black, true);
        r.render(list);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 220; ++x) out.push_back(r.pixel(x, y));
        // The line height is returned with the pixels, so a metric altered by earlier sizes fails
        // the comparison as well.
        return std::pair{out, lib->lineHeight(30)};
    };
    const auto first = pixels({});
    // More than 200 of the 13,200 pixels must differ from white, otherwise two blank pictures
    // would compare equal.
    ASSERT_LT(std::count(first.first.begin(), first.first.end(), rgba(colors::white)), 220 * 60 - 200) << "ink";
    // The history includes the label's size in the other face and its face in another size, the
    // latter drawn last.
    EXPECT_EQ(pixels({{12, true}, {48, false}, {30, false}, {17, true}}), first);
}

TEST(SdlSoftwareRenderer, TurkishLettersAreTheirOwnGlyphs) {
    ASSERT_TRUE(fonts()->available());
    // Each Turkish letter holds its base letter's strokes and adds a mark; a missing glyph
    // (an empty box) or an ASCII stand-in fails one of the two.
    const struct {
        const char *turkish, *base;
    } pairs[] = {{"İ", "I"}, {"ç", "c"}, {"Ç", "C"}, {"ğ", "g"}, {"Ğ", "G"}, {"ş", "s"}, {"Ş", "S"},
                 {"ü", "u"}, {"Ü", "U"}, {"ö", "o"}, {"Ö", "O"}, {"i", "ı"}};
    for (auto p : pairs) {
        // Both letters are drawn at the same origin and size, so their dark maps can be compared
        // index by index.
        Ink t = ink(p.turkish, 60), b = ink(p.base, 60);
        int shared = 0;
        for (std::size_t i = 0; i < t.dark.size(); ++i) shared += t.dark[i] && b.dark[i];
        EXPECT_GT(shared, b.count * 0.9) << p.turkish << " keeps the strokes of " << p.base;
        EXPECT_GT(t.count, b.count + 20) << p.turkish << " adds a mark to " << p.base;
    }
}

TEST(SdlSoftwareRenderer, ALetterOutsideTheFontsDrawsAsABoxNeverAsNothing) {
    ASSERT_TRUE(fonts()->available());
    // The fonts are cut to the letters the game shows; a name may still hold any character.
    // Those outside draw as the missing-glyph box, the same box for each, in both faces.
    for (bool bold : {false, true}) {
        Ink one = ink("\u6F22", 40, bold), other = ink("\u0416", 40, bold), two = ink("\u6F22\u0416", 40, bold);
        EXPECT_GT(one.count, 40) << "a box is drawn";
        EXPECT_EQ(one.dark, other.dark) << "the same box for each missing letter";
        EXPECT_NEAR(two.count, 2 * one.count, one.count / 10) << "one box a character";
        // Measuring has to count the boxes too, or layout would reserve too little room for such a
        // name.
        EXPECT_GT(fonts()->width("\u6F22\u0416", 40, bold), 1.5f * fonts()->width("\u6F22", 40, bold));
    }
}

TEST(SdlSoftwareRenderer, LabelsAreRenderedOnceAndRecolouredFromTheCache) {
    SoftwareRenderer r(200, 60, fonts());
    SdlPainter& painter = *r.painter();
    auto frame = [&](Color c) {
        DrawList list;
        list.clearColor = colors::white;
        list.text("Bul: Sivas", {4, 4}, 32, c, true);
        r.render(list);
    };
    // Takes the lowest value of one channel over the frame: shift 24 is red, 16 green, 8 blue. Red
    // text on white keeps red at 255 even on soft edges, so a dip there would mean a wrongly
    // tinted mask.
    auto darkest = [&](int channelShift) {
        int best = 255;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) best = std::min(best, static_cast<int>((r.pixel(x, y) >> channelShift) & 0xFF));
        return best;
    };
    frame(colors::red);
    EXPECT_LT(darkest(16), 10) << "red text: green channel drops to 0 in the strokes";
    EXPECT_EQ(darkest(24), 255);
    frame(Color{0, 0, 1, 1});
    EXPECT_LT(darkest(24), 10) << "blue text: red channel drops to 0";
    EXPECT_EQ(darkest(8), 255) << "and blue stays full";
    // The second frame differs in colour alone and must count as a reuse, so colour cannot be part
    // of what identifies a cached label.
    EXPECT_EQ(painter.textRenders(), 1u);
    EXPECT_EQ(painter.textReuses(), 1u);

    // A screen of new labels in several sizes, one of them twice: each rendered once, and
    // none again the next frame.
    DrawList screen;
    const struct {
        const char* text;
        float size;
        bool bold;
    } labels[] = {{"Kolay", 20, true}, {"0/10", 14, false}, {"Orta", 20, true}, {"0/25", 14, false},
                  {"Kolay", 20, true}, {"Zor", 26, false},  {"0/81", 14, true}};
    for (int frameNo = 0; frameNo < 2; ++frameNo) {
        screen.commands.clear();
        for (const auto& l : labels) screen.text(l.text, {4, 4}, l.size, colors::black, l.bold);
        r.render(screen);
        // The 1 is the label from the frames above. Of the seven entries here \"Kolay\" appears
        // twice with the same size and weight, leaving six new renderings; the second frame must
        // add none.
        EXPECT_EQ(painter.textRenders(), 1u + 6u) << "frame " << frameNo;
    }
}

TEST(SdlSoftwareRenderer, AnOverlongLineIsRenderedOnlyAsWideAsTheBound) {
    ASSERT_TRUE(fonts()->available());
    SoftwareRenderer r(100, 40, fonts());
    SdlPainter& painter = *r.painter();
    // A budget of 1 GiB keeps eviction out of the way, so the byte count below reflects the width
    // bound.
    painter.setTextCacheBytes(std::size_t{1} << 30);
    DrawList list;
    const std::string wide(2000, 'W');  // some 60,000 pixels wide at this size
    ASSERT_GT(fonts()->width(wide, 34, false), 4.0f * SdlPainter::kMaxTextWidth);
    list.text(wide, {0, 0}, 34, colors::black);
    r.render(list);
    ASSERT_EQ(painter.cachedTextCount(), 1u);
    EXPECT_LE(painter.cachedTextBytes(), static_cast<std::size_t>(SdlPainter::kMaxTextWidth) * 64)
        << "a mask byte a pixel, at most the bound wide and a line high";
    EXPECT_GT(painter.cachedTextBytes(), static_cast<std::size_t>(SdlPainter::kMaxTextWidth) * 20) << "drawn up to it";
}

TEST(SdlSoftwareRenderer, CachesStayWithinTheirBounds) {
    SoftwareRenderer r(100, 40, fonts());
    SdlPainter& painter = *r.painter();
    painter.setTextCacheBytes(64 * 1024);
    for (int i = 0; i < 200; ++i) {
        DrawList list;
        // The number makes each label distinct, so each iteration needs a new cache entry and the
        // 64 KiB budget forces older ones out.
        list.text("Etiket " + std::to_string(i), {0, 0}, 24, colors::black);
        r.render(list);
    }
    EXPECT_LT(painter.cachedTextCount(), 200u / 4) << "old labels leave the cache";
    EXPECT_GT(painter.cachedTextCount(), 0u);

    painter.setTextCacheBytes(0);
    // No frame is rendered in between, so lowering the budget must evict at once.
    EXPECT_EQ(painter.cachedTextCount(), 0u);

    // Drawn through SDL rather than into memory, as a window draws, pictures become textures.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ASSERT_NE(renderer, nullptr);
    {
        // The inner scope destroys the painter before the renderer, because the textures it caches
        // belong to that renderer.
        SdlPainter window(renderer, fonts().get());
        {
            DrawList list;
            list.picture(quadrants(), {0, 0, 10, 10});
            window.paint(list);
            EXPECT_EQ(window.cachedPictureCount(), 1u) << "a picture still drawn keeps its texture";
        }
        // The list that held the picture is gone by now. Painting an empty list gives the painter
        // the chance to notice and drop the texture.
        window.paint(DrawList{});
        EXPECT_EQ(window.cachedPictureCount(), 0u) << "a picture nobody holds loses its texture";
    }
    // The renderer draws into the surface, so it goes first and the surface after it.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(SdlFontLibrary, WithoutFontsTextIsMeasuredByTheEstimateAndNotDrawn) {
    auto none = std::make_shared<FontLibrary>("/nonexistent-font-folder/");
    EXPECT_FALSE(none->available());
    // Layout still gets a usable width when no face can be loaded, the same one the estimate
    // gives.
    EXPECT_FLOAT_EQ(none->width("Çanakkale", 30, false), TextMetrics::estimate().width("Çanakkale", 30, false));
    SoftwareRenderer r(100, 40, none);
    DrawList list;
    list.clearColor = colors::white;
    list.text("Çanakkale", {0, 0}, 30, colors::black);
    r.render(list);
    EXPECT_EQ(r.pixel(10, 15), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace ilavi
