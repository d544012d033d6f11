// The triangles a mesh draw command stands for, in pixels, made a few at a time into a small
// buffer: a backend draws the whole map, fills and borders, without ever holding all of its
// vertices at once.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"

namespace ilavi {

// Vertices handed over at a time: whole triangles, and whole border quads of two triangles;
// few enough to stay in the cache between being made and being drawn.
inline constexpr std::size_t kMeshChunkVertices = 6 * 128;

// Calls draw(const Vertex*, count) with the command's triangles, in order: the filled ones
// (unless the caller fills the shape itself), then each ring's edges as quads, at most
// kMeshChunkVertices at a time; `buffer` is reused between calls and keeps its room.
template <class Draw>
void meshTriangles(const DrawCommand& c, std::vector<Vertex>& buffer, Draw&& draw, bool fill = true) {
    if (!c.mesh) return;
    const Mesh& m = *c.mesh;
    const Vec2 o{c.rect.x, c.rect.y};
    const float sx = c.meshScale.x, sy = c.meshScale.y;
    auto toPixels = [&](Vec2 v) { return Vec2{o.x + v.x * sx, o.y - v.y * sy}; };
    buffer.clear();
    buffer.reserve(kMeshChunkVertices);
    auto flush = [&] {
        if (!buffer.empty()) draw(static_cast<const Vertex*>(buffer.data()), buffer.size());
        buffer.clear();
    };
    if (fill && c.color.a > 0) {
        const Color colour = c.color;
        const std::size_t whole = m.triangles.size() - m.triangles.size() % 3;
        for (std::size_t i = 0; i < whole; i += 3) {
            if (buffer.size() + 3 > kMeshChunkVertices) flush();
            for (std::size_t k = 0; k < 3; ++k) buffer.push_back({toPixels(m.triangles[i + k]), colour});
        }
    }
    if (c.outlineWidth > 0 && c.outlineColor.a > 0) {
        const float hw = c.outlineWidth / 2;
        const Color e = c.outlineColor;
        for (const auto& ring : m.outlines) {
            if (ring.empty()) continue;
            Vec2 a = toPixels(ring.back());
            for (Vec2 q : ring) {
                const Vec2 b = toPixels(q);
                const Vec2 d = b - a;
                const float len = d.length();
                if (len > 0) {
                    if (buffer.size() + 6 > kMeshChunkVertices) flush();
                    const Vec2 n{-d.y / len * hw, d.x / len * hw};
                    buffer.insert(buffer.end(), {{a + n, e}, {b + n, e}, {b - n, e}, {a + n, e}, {b - n, e}, {a - n, e}});
                }
                a = b;
            }
        }
    }
    flush();
}

}  // namespace ilavi
