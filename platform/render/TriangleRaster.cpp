#include "platform/render/TriangleRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FlatColour.h"

namespace ilavi {

namespace {

constexpr int kSubBits = 4;
constexpr std::int64_t kSub = 1 << kSubBits;
// Keeps every edge function's terms below 2^63 (in 1/16 pixels, two products of two coordinates).
constexpr double kMaxCoordinate = 5e7;

// To 1/16 pixels, rounded half away from zero (inline, unlike llround).
inline std::int64_t toSub(double v) {
    v *= kSub;
    return static_cast<std::int64_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

struct Point {
    std::int64_t x, y;
};

struct Rgba {
    float r, g, b, a;
};

Rgba rgba(Color c) {
    auto f = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return {f(c.r), f(c.g), f(c.b), f(c.a)};
}

// (x + 127) / 255 without a division, exact for 0 <= x <= 255 * 255.
inline std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline void blend(std::uint32_t& dst, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if (a == 255) {
        dst = 0xFF000000u | r << 16 | g << 8 | b;
        return;
    }
    if (a == 0) return;
    const std::uint32_t inv = 255 - a;
    const std::uint32_t dr = (dst >> 16) & 0xFF, dg = (dst >> 8) & 0xFF, db = dst & 0xFF, da = dst >> 24;
    dst = (a + div255(da * inv)) << 24 | div255(r * a + dr * inv) << 16 | div255(g * a + dg * inv) << 8 |
          div255(b * a + db * inv);
}

inline std::uint32_t byte(float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); }

// floor(n / d) and ceil(n / d) for d > 0.
inline std::int64_t floorDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
inline std::int64_t ceilDiv(std::int64_t n, std::int64_t d) { return -floorDiv(-n, d); }

struct Edge {
    // E(px, py) = a * px + b * py + c, positive inside; a pixel centre is in when E >= bias.
    std::int64_t a, b, c, bias;

    Edge(Point p, Point q) {
        a = -(q.y - p.y);
        b = q.x - p.x;
        c = -(a * p.x + b * p.y);
        // Top-left rule, with the inside positive in a y-down frame: a top edge is horizontal
        // with the inside below it, a left edge runs up the screen with the inside on its
        // right. A shared edge runs opposite ways in its two triangles, so exactly one of them
        // owns the pixel centres on it.
        const bool top = a == 0 && b > 0;
        const bool left = a > 0;
        bias = top || left ? 0 : 1;
    }
    std::int64_t at(std::int64_t px, std::int64_t py) const { return a * px + b * py + c; }
};

void fillOne(const PixelTarget& t, const Vertex* v) {
    Point p[3];
    for (int i = 0; i < 3; ++i) {
        const double x = v[i].position.x, y = v[i].position.y;
        if (!(std::abs(x) < kMaxCoordinate) || !(std::abs(y) < kMaxCoordinate)) return;
        p[i] = {toSub(x), toSub(y)};
    }
    std::int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (area == 0) return;
    const Vertex* vv[3] = {&v[0], &v[1], &v[2]};
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(vv[1], vv[2]);
        area = -area;
    }
    // Edge k is opposite vertex k, so its value over the area is that vertex's weight.
    const Edge e[3] = {Edge(p[1], p[2]), Edge(p[2], p[0]), Edge(p[0], p[1])};

    const std::int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    const std::int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    // Pixel x has its centre at x * kSub + kSub / 2.
    auto firstPixel = [](std::int64_t sub) { return ceilDiv(sub - kSub / 2, kSub); };
    auto lastPixel = [](std::int64_t sub) { return floorDiv(sub - kSub / 2, kSub); };
    const int y0 = static_cast<int>(std::max<std::int64_t>(t.clipY0, firstPixel(minY)));
    const int y1 = static_cast<int>(std::min<std::int64_t>(t.clipY1 - 1, lastPixel(maxY)));
    const int bx0 = static_cast<int>(std::max<std::int64_t>(t.clipX0, firstPixel(minX)));
    const int bx1 = static_cast<int>(std::min<std::int64_t>(t.clipX1 - 1, lastPixel(maxX)));
    if (y0 > y1 || bx0 > bx1) return;

    const Rgba c0 = rgba(vv[0]->color), c1 = rgba(vv[1]->color), c2 = rgba(vv[2]->color);
    const bool flat = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g && c0.b == c1.b &&
                      c0.b == c2.b && c0.a == c1.a && c0.a == c2.a;
    const std::uint32_t fr = byte(c0.r), fg = byte(c0.g), fb = byte(c0.b), fa = byte(c0.a);
    if (flat && fa == 0) return;
    const double inverseArea = 1.0 / static_cast<double>(area);

    // Each edge bounds a row's span on one side: pixel x is in when k * x >= n, with
    // k = a * kSub and n falling by b * kSub from one row to the next. The bound is walked down
    // the rows exactly, as a quotient and a remainder, so no row needs a division.
    struct Bound {
        enum { Left, Right, Row } kind;
        std::int64_t q = 0, r = 0;       // Left: x >= q; Right: x <= q; Row: inside when q >= 0
        std::int64_t stepQ = 0, stepR = 0, divisor = 1;
    } bounds[3];
    const std::int64_t py0 = static_cast<std::int64_t>(y0) * kSub + kSub / 2;
    for (int i = 0; i < 3; ++i) {
        const Edge& edge = e[i];
        Bound& b = bounds[i];
        const std::int64_t rest = edge.b * py0 + edge.c - edge.bias;  // need a * px + rest >= 0
        const std::int64_t drop = edge.b * kSub;                       // n falls by this a row
        if (edge.a == 0) {
            b.kind = Bound::Row;
            b.q = rest;
            b.stepQ = drop;
            continue;
        }
        const std::int64_t k = edge.a * kSub, n = -(rest + edge.a * (kSub / 2));
        if (k > 0) {
            // x >= ceil(n / k), kept as n = q * k - r with 0 <= r < k.
            b.kind = Bound::Left;
            b.divisor = k;
            b.q = ceilDiv(n, k);
            b.r = b.q * k - n;
            b.stepQ = floorDiv(drop, k);
            b.stepR = drop - b.stepQ * k;
        } else {
            // x <= floor(-n / -k), kept as -n = q * K + r with 0 <= r < K = -k.
            b.kind = Bound::Right;
            b.divisor = -k;
            b.q = floorDiv(-n, -k);
            b.r = -n - b.q * -k;
            b.stepQ = floorDiv(drop, -k);
            b.stepR = drop - b.stepQ * -k;
        }
    }

    // The bounds by kind, so each row is a few straight-line updates: the carry of a
    // remainder is taken without a branch, which would be guessed wrong half the time.
    Bound lefts[3], rights[3], rows[3];
    int nl = 0, nr = 0, nrow = 0;
    for (const Bound& b : bounds) {
        if (b.kind == Bound::Left) lefts[nl++] = b;
        else if (b.kind == Bound::Right) rights[nr++] = b;
        else rows[nrow++] = b;
    }
    const FlatColour flatColour(fr, fg, fb, fa);

    for (int y = y0; y <= y1; ++y) {
        const std::int64_t py = static_cast<std::int64_t>(y) * kSub + kSub / 2;
        std::int64_t xl = bx0, xr = bx1;
        for (int k = 0; k < nl; ++k) {
            Bound& b = lefts[k];
            xl = std::max(xl, b.q);
            b.r += b.stepR;
            const std::int64_t carry = b.r >= b.divisor;
            b.q -= b.stepQ + carry;
            b.r -= carry * b.divisor;
        }
        for (int k = 0; k < nr; ++k) {
            Bound& b = rights[k];
            xr = std::min(xr, b.q);
            b.r += b.stepR;
            const std::int64_t carry = b.r >= b.divisor;
            b.q += b.stepQ + carry;
            b.r -= carry * b.divisor;
        }
        bool outside = false;
        for (int k = 0; k < nrow; ++k) {
            outside |= rows[k].q < 0;
            rows[k].q += rows[k].stepQ;
        }
        if (outside) continue;
        if (xl > xr) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(t.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * t.pitch);
        if (flat) {
            flatColour.span(row, xl, xr);
            continue;
        }
        for (std::int64_t x = xl; x <= xr; ++x) {
            const std::int64_t px = x * kSub + kSub / 2;
            const float w0 = static_cast<float>(static_cast<double>(e[0].at(px, py)) * inverseArea);
            const float w1 = static_cast<float>(static_cast<double>(e[1].at(px, py)) * inverseArea);
            const float w2 = 1.0f - w0 - w1;
            auto mix = [&](float a, float b, float c) { return byte(std::clamp(a * w0 + b * w1 + c * w2, 0.0f, 1.0f)); };
            blend(row[x], mix(c0.r, c1.r, c2.r), mix(c0.g, c1.g, c2.g), mix(c0.b, c1.b, c2.b), mix(c0.a, c1.a, c2.a));
        }
    }
}

}  // namespace

void fillTriangles(const PixelTarget& target, const Vertex* vertices, std::size_t count) {
    if (!target.pixels || target.clipX0 >= target.clipX1 || target.clipY0 >= target.clipY1) return;
    PixelTarget t = target;
    t.clipX0 = std::max(t.clipX0, 0);
    t.clipY0 = std::max(t.clipY0, 0);
    t.clipX1 = std::min(t.clipX1, t.width);
    t.clipY1 = std::min(t.clipY1, t.height);
    if (t.clipX0 >= t.clipX1 || t.clipY0 >= t.clipY1) return;
    for (std::size_t i = 0; i + 2 < count; i += 3) fillOne(t, vertices + i);
}

}  // namespace ilavi
