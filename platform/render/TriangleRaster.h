// Fills triangles straight into 32-bit ARGB pixels, for drawing in memory. SDL's own software
// triangle fill is not watertight: along edges two triangles share it leaves gaps and blends
// some pixels twice, which shows as hairlines across a map made of thousands of triangles.
// This one samples pixel centres with 1/16-pixel vertex precision and the top-left rule, so a
// pixel inside a mesh is covered exactly once.
#pragma once

#include <cstdint>

#include "platform/render/DrawList.h"

namespace ilavi {

struct PixelTarget {
    std::uint32_t* pixels = nullptr;  // 0xAARRGGBB
    int pitch = 0;                    // bytes from one row to the next
    int width = 0, height = 0;
    // Only pixels with clipX0 <= x < clipX1 and clipY0 <= y < clipY1 are touched.
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

// Blends each triangle of `count` vertices (three a triangle) over the target: colour times
// alpha plus what was there times one minus alpha, as SDL's blend mode does. Triangles with a
// point beyond fifty million pixels, or not finite, are skipped.
void fillTriangles(const PixelTarget& target, const Vertex* vertices, std::size_t count);

}  // namespace ilavi
