// The line of a plot, filled by the software rasteriser the window and the page share: a bend
// drawn without a notch at its outside, a lone point as a dot, and points that are not finite
// left out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/LineStrip.h"
#include "platform/render/TriangleRaster.h"

using namespace ilavi;

namespace {

struct Canvas {
    static constexpr int kSize = 64;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSize * kSize, 0xFF000000);

    void fill(const std::vector<Vertex>& v) {
        PixelTarget t{pixels.data(), kSize * 4, kSize, kSize, 0, 0, kSize, kSize};
        fillTriangles(t, v.data(), v.size());
    }
    bool lit(int x, int y) const { return pixels[static_cast<std::size_t>(y * kSize + x)] != 0xFF000000; }
};

}  // namespace

TEST(LineStrip, ABendIsDrawnWholeAtItsOutsideAndALonePointIsADot) {
    const Color white{1, 1, 1, 1};
    Canvas c;
    // Down to the right, then up: a V whose point at (32, 40) is the join.
    c.fill(lineStripTriangles({{8, 16}, {32, 40}, {56, 16}}, 8, white));
    EXPECT_TRUE(c.lit(20, 28)) << "on the first segment";
    EXPECT_TRUE(c.lit(44, 28)) << "on the second";
    EXPECT_TRUE(c.lit(32, 43)) << "the outside of the bend, which two bare segments leave open";
    EXPECT_FALSE(c.lit(32, 47)) << "no further than half the width";
    EXPECT_FALSE(c.lit(32, 30)) << "the inside of the V stays empty";

    Canvas dot;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    dot.fill(lineStripTriangles({{nan, 5}, {20, 20}, {20, 20}}, 10, white));
    EXPECT_TRUE(dot.lit(20, 20));
    EXPECT_TRUE(dot.lit(24, 20));
    EXPECT_FALSE(dot.lit(26, 20));
    EXPECT_FALSE(dot.lit(23, 23)) << "round, not square";
    EXPECT_TRUE(lineStripTriangles({{1, 1}, {5, 5}}, 0, white).empty());
}
