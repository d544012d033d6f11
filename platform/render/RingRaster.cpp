#include "platform/render/RingRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FlatColour.h"

namespace ilavi {

namespace {

constexpr double kMaxCoordinate = 5e7;

struct Edge {
    int firstRow, lastRow;  // the pixel rows whose centres it crosses
    double x, step;         // its x at the first row's centre, and per row
};

}  // namespace

void fillRings(const PixelTarget& target, const std::vector<std::vector<Vec2>>& rings, Vec2 origin, Vec2 scale,
               Color colour) {
    const FlatColour flat(colour);
    if (flat.invisible() || !target.pixels) return;
    const int cx0 = std::max(target.clipX0, 0), cx1 = std::min(target.clipX1, target.width);
    const int cy0 = std::max(target.clipY0, 0), cy1 = std::min(target.clipY1, target.height);
    if (cx0 >= cx1 || cy0 >= cy1) return;

    // A row's centre y + 0.5 is crossed by an edge when top <= y + 0.5 < bottom: a point
    // shared by two edges counts once, and a horizontal edge crosses no centre.
    const auto pixel = [&](Vec2 p) {
        return std::pair<double, double>{origin.x + static_cast<double>(p.x) * scale.x,
                                         origin.y - static_cast<double>(p.y) * scale.y};
    };
    for (const auto& ring : rings)
        for (Vec2 p : ring) {
            const auto [x, y] = pixel(p);
            if (!(std::abs(x) < kMaxCoordinate) || !(std::abs(y) < kMaxCoordinate)) return;
        }
    std::vector<Edge> edges;
    for (const auto& ring : rings) {
        if (ring.size() < 3) continue;
        auto [ax, ay] = pixel(ring.back());
        for (Vec2 q : ring) {
            const auto [bx, by] = pixel(q);
            // Each edge from its upper end, whichever way the ring runs, so an edge two
            // shapes share is the same edge in both.
            const bool down = ay < by;
            const double x0 = down ? ax : bx, y0 = down ? ay : by, x1 = down ? bx : ax, y1 = down ? by : ay;
            const int first = std::max(cy0, static_cast<int>(std::ceil(y0 - 0.5)));
            const int last = std::min(cy1 - 1, static_cast<int>(std::ceil(y1 - 0.5)) - 1);
            if (first <= last) {
                const double step = (x1 - x0) / (y1 - y0);
                edges.push_back({first, last, x0 + (first + 0.5 - y0) * step, step});
            }
            ax = bx;
            ay = by;
        }
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });

    std::vector<Edge> active;
    std::vector<double> crossings;
    std::size_t next = 0;
    for (int y = edges.front().firstRow; y < cy1 && (next < edges.size() || !active.empty()); ++y) {
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge& e) { return e.lastRow < y; }),
                     active.end());
        while (next < edges.size() && edges[next].firstRow == y) active.push_back(edges[next++]);
        if (active.empty()) {
            if (next < edges.size()) y = edges[next].firstRow - 1;  // a gap between islands
            continue;
        }
        crossings.clear();
        for (Edge& e : active) {
            crossings.push_back(e.x);
            e.x += e.step;
        }
        std::sort(crossings.begin(), crossings.end());
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * target.pitch);
        // Inside between each pair of crossings: the pixels whose centres x + 0.5 are in [a, b).
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double a = std::max(crossings[i], static_cast<double>(cx0)),
                         b = std::min(crossings[i + 1], static_cast<double>(cx1));
            if (!(a < b)) continue;
            const auto x0 = static_cast<std::int64_t>(std::ceil(a - 0.5));
            const auto x1 = static_cast<std::int64_t>(std::ceil(b - 0.5)) - 1;
            if (x0 <= x1) flat.span(row, x0, x1);
        }
    }
}

}  // namespace ilavi
