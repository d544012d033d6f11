#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ilavi {

namespace {

// The outline of a rounded rectangle, clockwise on screen, corner arcs of equal point counts.
std::vector<Vec2> roundedOutline(Rect r, float radius, int perCorner) {
    std::vector<Vec2> pts;
    pts.reserve(static_cast<std::size_t>(4 * (perCorner + 1)));
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    // A quarter circle's directions for each point count, worked out once.
    static const auto arcs = [] {
        std::array<std::vector<Vec2>, 13> table;
        for (int n = 1; n <= 12; ++n) {
            auto& arc = table[static_cast<std::size_t>(n)];
            for (int i = 0; i <= n; ++i) {
                float a = static_cast<float>(i) / static_cast<float>(n) * (std::numbers::pi_v<float> / 2);
                arc.push_back({std::cos(a), std::sin(a)});
            }
            // Exact ends, so a corner meets the straight edges beside it without a sliver.
            arc.front() = {1, 0};
            arc.back() = {0, 1};
        }
        return table;
    }();
    const auto& arc = arcs[static_cast<std::size_t>(std::clamp(perCorner, 1, 12))];
    for (int c = 0; c < 4; ++c)
        for (Vec2 d : arc) {
            // Rotate the first quarter (0 to 90 degrees) to corner c, starting from straight up.
            Vec2 dir = c == 0 ? Vec2{d.y, -d.x} : c == 1 ? d : c == 2 ? Vec2{-d.y, d.x} : Vec2{-d.x, -d.y};
            pts.push_back({centres[c].x + radius * dir.x, centres[c].y + radius * dir.y});
        }
    return pts;
}

int segmentsFor(float radius) { return std::clamp(static_cast<int>(radius / 3) + 2, 2, 12); }

float clampRadius(Rect r, float radius) { return std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2); }

}  // namespace

std::vector<Vertex> circleRing(Vec2 centre, float inner, float outer, Color color, int segments) {
    std::vector<Vertex> v;
    v.reserve(static_cast<std::size_t>(6 * std::max(segments, 0)));
    auto at = [&](float r, int i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        return Vertex{{centre.x + r * std::cos(a), centre.y + r * std::sin(a)}, color};
    };
    for (int i = 0; i < segments; ++i) {
        const Vertex a = at(inner, i), b = at(outer, i), d = at(inner, i + 1), e = at(outer, i + 1);
        v.insert(v.end(), {a, b, e, a, e, d});
    }
    return v;
}

std::vector<Vertex> roundedRectTriangles(Rect r, float radius, Color color) {
    if (r.w <= 0 || r.h <= 0) return {};
    radius = clampRadius(r, radius);
    if (radius < 0.5f) {
        Vec2 a{r.x, r.y}, b{r.xMax(), r.y}, c{r.xMax(), r.yMax()}, d{r.x, r.yMax()};
        return {{a, color}, {b, color}, {c, color}, {a, color}, {c, color}, {d, color}};
    }
    // A cross of three rectangles and a fan in each corner around its arc's centre: every
    // triangle is short, where a fan from the middle would make each corner's slivers reach
    // across half the rectangle (a software fill pays for every row a triangle spans).
    const int perCorner = segmentsFor(radius);
    auto pts = roundedOutline(r, radius, perCorner);
    const float x0 = r.x, x1 = r.x + radius, x2 = r.x + r.w - radius, x3 = r.x + r.w;
    const float y0 = r.y, y1 = r.y + radius, y2 = r.y + r.h - radius, y3 = r.y + r.h;
    std::vector<Vertex> v;
    v.reserve(18 + pts.size() * 3);
    auto rect = [&](float ax, float ay, float bx, float by) {
        if (bx <= ax || by <= ay) return;
        v.insert(v.end(), {{{ax, ay}, color}, {{bx, ay}, color}, {{bx, by}, color},
                           {{ax, ay}, color}, {{bx, by}, color}, {{ax, by}, color}});
    };
    rect(x1, y0, x2, y3);
    rect(x0, y1, x1, y2);
    rect(x2, y1, x3, y2);
    const Vec2 centres[4] = {{x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    const std::size_t n = static_cast<std::size_t>(perCorner) + 1;
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t i = 0; i + 1 < n; ++i)
            v.insert(v.end(), {{centres[c], color}, {pts[c * n + i], color}, {pts[c * n + i + 1], color}});
    return v;
}

std::vector<Vertex> roundedRectRing(Rect r, float radius, float width, Color color) {
    if (r.w <= 0 || r.h <= 0 || width <= 0) return {};
    width = std::min(width, std::min(r.w, r.h) / 2);
    radius = clampRadius(r, radius);
    Rect inner{r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width};
    int n = segmentsFor(radius);
    // Both outlines need the same point count; a zero radius gives repeated corner points.
    auto outer = roundedOutline(r, radius, n);
    auto in = roundedOutline(inner, std::max(0.0f, radius - width), n);
    std::vector<Vertex> v;
    v.reserve(outer.size() * 6);
    for (std::size_t i = 0; i < outer.size(); ++i) {
        std::size_t j = (i + 1) % outer.size();
        v.insert(v.end(), {{outer[i], color}, {outer[j], color}, {in[j], color},
                           {outer[i], color}, {in[j], color}, {in[i], color}});
    }
    return v;
}

void Image::paint(const PaintContext& ctx) const {
    if (!enabled) return;
    Color fill = ctx.tint(color);
    if (picture) {
        if (fill.a > 0) ctx.out.picture(picture, ctx.rect, fill);
    } else if (fill.a > 0) {
        ctx.out.triangles(roundedRectTriangles(ctx.rect, cornerRadius * ctx.unit, fill));
    }
    Color edge = ctx.tint(outlineColor);
    if (outlineWidth > 0 && edge.a > 0)
        ctx.out.triangles(roundedRectRing(ctx.rect, cornerRadius * ctx.unit, outlineWidth * ctx.unit, edge));
}

}  // namespace ilavi
