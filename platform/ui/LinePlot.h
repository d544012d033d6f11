// A small line plot: each series a line through its points with a dot at each, drawn in the
// element's rectangle. Points are given in the plot's own units, 0 to 1 across and up.
#pragma once

#include <vector>

#include "platform/ui/Graphic.h"

namespace ilavi {

class LinePlot : public Graphic {
public:
    LinePlot() { raycastTarget = false; }

    struct Series {
        std::vector<Vec2> points;  // x 0 (left) to 1 (right), y 0 (bottom) to 1 (top)
        Color color = colors::white;
        float lineWidth = 4;  // canvas units; 0 for dots alone
        float dotRadius = 0;  // canvas units
    };
    std::vector<Series> series;
    // Kept clear inside the rectangle, canvas units, so a dot at an edge is drawn whole.
    float inset = 0;

    void paint(const PaintContext& ctx) const override;
    // Where a point of the plot lands in a rectangle on screen (pixels, y down).
    static Vec2 toScreen(Vec2 point, Rect rect);
};

}  // namespace ilavi
