// Triangles of a line through points and of round dots, for plots drawn by the same triangle
// fill the window and the page share (TriangleRaster, or the GPU's). A line's segments and its
// round joins overlap at the joins, so it draws evenly in an opaque colour.
#pragma once

#include <vector>

#include "platform/render/DrawList.h"

namespace ilavi {

// A line `width` pixels wide through the points in order, its joins rounded; a lone point is a
// dot. Points that are not finite are skipped.
std::vector<Vertex> lineStripTriangles(const std::vector<Vec2>& points, float width, Color color);
// Appends a filled circle as a fan of chords, fine enough to look round at its size; nothing
// for a centre that is not finite.
void appendDisc(std::vector<Vertex>& out, Vec2 centre, float radius, Color color);

}  // namespace ilavi
