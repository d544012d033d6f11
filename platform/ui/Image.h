// A filled rectangle (rounded corners, an optional edge) or a picture, tinted by its colour.
#pragma once

#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/ui/Graphic.h"

namespace ilavi {

class Image : public Graphic {
public:
    PicturePtr picture;         // drawn stretched over the rectangle when set
    float cornerRadius = 0;     // canvas units
    Color outlineColor{1, 1, 1, 0};
    float outlineWidth = 0;     // canvas units, drawn inside the edge

    void paint(const PaintContext& ctx) const override;
};

// Triangles of a rounded rectangle (radius clamped to half the shorter side).
std::vector<Vertex> roundedRectTriangles(Rect r, float radius, Color color);
// Triangles of a band of `width` along the inside of a rounded rectangle's edge.
std::vector<Vertex> roundedRectRing(Rect r, float radius, float width, Color color);
// Triangles of the band between two circles about `centre`, each drawn as `segments` chords.
std::vector<Vertex> circleRing(Vec2 centre, float inner, float outer, Color color, int segments);

}  // namespace ilavi
