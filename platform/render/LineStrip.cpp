/*
 * Turns lines and dots into plain triangle lists. A line is one quad per segment plus a round fan
 * at each inner point, its two ends left flat; a disc or a lone point is that same fan. Non-finite
 * points are dropped before any geometry is made, and a width or radius not above zero adds
 * nothing.
 */
#include "platform/render/LineStrip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ilavi {

namespace {

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// For a radius of 8, acos(1 - 0.03125) is about 0.251, and pi over that rounds up to 13 chords.
void appendFan(std::vector<Vertex>& v, Vec2 c, float r, Color color) {
    if (!(r > 0)) return;
    // A chord's sag under a quarter pixel: a dot looks round at any size.
    const int segments = std::clamp(static_cast<int>(std::ceil(std::numbers::pi_v<float> / std::acos(std::max(0.0f, 1 - 0.25f / r)))), 6, 48);
    Vec2 prev{c.x + r, c.y};
    for (int i = 1; i <= segments; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        // The last point repeats the first exactly, so rounding leaves no sliver open.
        const Vec2 next = i == segments ? Vec2{c.x + r, c.y} : Vec2{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        v.insert(v.end(), {{c, color}, {prev, color}, {next, color}});
        prev = next;
    }
}

}  // namespace

void appendDisc(std::vector<Vertex>& out, Vec2 centre, float radius, Color color) {
    if (finite(centre)) appendFan(out, centre, radius, color);
}

std::vector<Vertex> lineStripTriangles(const std::vector<Vec2>& points, float width, Color color) {
    std::vector<Vertex> v;
    if (!(width > 0)) return v;
    std::vector<Vec2> pts;
    // A repeat of the last kept point would make a segment of length zero, which the normal below
    // divides by.
    for (Vec2 p : points)
        if (finite(p) && (pts.empty() || !(pts.back() == p))) pts.push_back(p);
    const float hw = width / 2;
    if (pts.size() == 1) {
        appendFan(v, pts[0], hw, color);
        return v;
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[i + 1], d = b - a;
        const float len = d.length();
        const Vec2 n{-d.y / len * hw, d.x / len * hw};
        v.insert(v.end(), {{a + n, color}, {b + n, color}, {b - n, color}, {a + n, color}, {b - n, color}, {a - n, color}});
        // The join: a round cap over the gap two segments leave on the outside of a bend.
        if (i + 2 < pts.size()) appendFan(v, b, hw, color);
    }
    return v;
}

}  // namespace ilavi
