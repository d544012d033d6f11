#include "map/ViewFraming.h"

#include <algorithm>
#include <vector>

namespace ilavi {

namespace {

// The camera centres along one axis that put [lo, hi] of the world inside [from, to] of the
// screen, within the pan limit: an empty range (first > second) when there is none.
std::pair<float, float> centres(float lo, float hi, float from, float to, float half, float ppu, float limit) {
    float first = hi - (to - half) / ppu, second = lo - (from - half) / ppu;
    limit = std::max(limit, 0.0f);
    return {std::max(first, -limit), std::min(second, limit)};
}

// The view of half height `size` nearest the centre `want` in which the box lies inside the
// free rectangle, within the pan limits; nullopt when that size has none.
std::optional<CameraView> viewAt(const Rect& world, const Rect& free, const ViewBounds& b, float size, Vec2 want) {
    const float aspect = b.screen.x / b.screen.y;
    const float ppu = b.screen.y / (2 * size);
    // Screen y runs down, world y up: the box's top is the smaller screen y.
    auto [x0, x1] = centres(world.x, world.xMax(), free.x, free.xMax(), b.screen.x / 2, ppu, b.area.x / 2 - size * aspect);
    auto [y0, y1] =
        centres(world.y, world.yMax(), b.screen.y - free.yMax(), b.screen.y - free.y, b.screen.y / 2, ppu, b.area.y / 2 - size);
    if (x0 > x1 + 1e-5f || y0 > y1 + 1e-5f) return std::nullopt;
    return CameraView{{std::clamp(want.x, x0, std::max(x0, x1)), std::clamp(want.y, y0, std::max(y0, y1))}, size};
}

bool usable(const ViewBounds& b) { return b.screen.x > 0 && b.screen.y > 0 && b.zoomMin > 0 && b.zoomMax >= b.zoomMin; }

}  // namespace

std::optional<CameraView> frameBox(const Rect& world, const Rect& free, const CameraView& now, const ViewBounds& b) {
    if (!usable(b)) return std::nullopt;
    const float current = std::clamp(now.size, b.zoomMin, b.zoomMax);
    std::vector<float> sizes{current};
    for (float s = current / 0.9f; s < b.zoomMax; s /= 0.9f) sizes.push_back(s);
    sizes.push_back(b.zoomMax);
    for (float s = current * 0.9f; s > b.zoomMin; s *= 0.9f) sizes.push_back(s);
    sizes.push_back(b.zoomMin);
    for (float s : sizes)
        if (auto v = viewAt(world, free, b, s, now.centre)) return v;
    return std::nullopt;
}

std::optional<CameraView> fitBox(const Rect& world, const Rect& free, const ViewBounds& b) {
    if (!usable(b) || !(free.w > 0 && free.h > 0)) return std::nullopt;
    // The size at which the box just spans the free rectangle's width or height, whichever is
    // tighter; the pan limits may ask for a little more.
    const float tight = std::max(world.w / free.w, world.h / free.h) * b.screen.y / 2;
    for (float s = std::clamp(tight, b.zoomMin, b.zoomMax);; s = std::min(s / 0.98f, b.zoomMax)) {
        const float ppu = b.screen.y / (2 * s);
        // The camera centre that puts the box's middle at the free rectangle's.
        const Vec2 want{world.center().x - (free.center().x - b.screen.x / 2) / ppu,
                        world.center().y + (free.center().y - b.screen.y / 2) / ppu};
        if (auto v = viewAt(world, free, b, s, want)) return v;
        if (s >= b.zoomMax) return std::nullopt;
    }
}

}  // namespace ilavi
