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

}  // namespace

std::optional<CameraView> frameBox(const Rect& world, const Rect& free, const CameraView& now, const ViewBounds& b) {
    if (!(b.screen.x > 0 && b.screen.y > 0) || !(b.zoomMin > 0) || b.zoomMax < b.zoomMin) return std::nullopt;
    const float aspect = b.screen.x / b.screen.y;
    auto at = [&](float size) -> std::optional<CameraView> {
        const float ppu = b.screen.y / (2 * size);
        // Screen y runs down, world y up: the box's top is the smaller screen y.
        auto [x0, x1] =
            centres(world.x, world.xMax(), free.x, free.xMax(), b.screen.x / 2, ppu, b.area.x / 2 - size * aspect);
        auto [y0, y1] = centres(world.y, world.yMax(), b.screen.y - free.yMax(), b.screen.y - free.y, b.screen.y / 2,
                                ppu, b.area.y / 2 - size);
        if (x0 > x1 + 1e-5f || y0 > y1 + 1e-5f) return std::nullopt;
        return CameraView{
            {std::clamp(now.centre.x, x0, std::max(x0, x1)), std::clamp(now.centre.y, y0, std::max(y0, y1))}, size};
    };
    const float current = std::clamp(now.size, b.zoomMin, b.zoomMax);
    std::vector<float> sizes{current};
    for (float s = current / 0.9f; s < b.zoomMax; s /= 0.9f) sizes.push_back(s);
    sizes.push_back(b.zoomMax);
    for (float s = current * 0.9f; s > b.zoomMin; s *= 0.9f) sizes.push_back(s);
    sizes.push_back(b.zoomMin);
    for (float s : sizes)
        if (auto v = at(s)) return v;
    return std::nullopt;
}

}  // namespace ilavi
