/*
 * Converts each series from plot units to pixels once, then builds its line and its dots from
 * those same points. Series are drawn in list order, so a later one lies over an earlier one.
 */
#include "platform/ui/LinePlot.h"

#include <utility>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/LineStrip.h"

namespace ilavi {

// In a rectangle at (100, 50) of 200 by 100, the point (0.5, 0.25) lands at (200, 125).
Vec2 LinePlot::toScreen(Vec2 point, Rect rect) { return {rect.x + point.x * rect.w, rect.yMax() - point.y * rect.h}; }

void LinePlot::paint(const PaintContext& ctx) const {
    if (!enabled) return;
    const float in = inset * ctx.unit;
    const Rect area{ctx.rect.x + in, ctx.rect.y + in, ctx.rect.w - 2 * in, ctx.rect.h - 2 * in};
    // An inset that uses up the whole rectangle leaves nothing to draw in.
    if (area.w <= 0 || area.h <= 0) return;
    for (const Series& s : series) {
        const Color c = ctx.tint(s.color);
        if (c.a <= 0) continue;
        std::vector<Vec2> screen;
        screen.reserve(s.points.size());
        for (Vec2 p : s.points) screen.push_back(toScreen(p, area));
        if (s.lineWidth > 0) ctx.out.triangles(lineStripTriangles(screen, s.lineWidth * ctx.unit, c));
        // Sent after the line, so the dots cover it.
        if (s.dotRadius > 0) {
            // One buffer for all of a series' dots, not one per dot every frame.
            std::vector<Vertex> dots;
            for (Vec2 p : screen) appendDisc(dots, p, s.dotRadius * ctx.unit, c);
            ctx.out.triangles(std::move(dots));
        }
    }
}

}  // namespace ilavi
