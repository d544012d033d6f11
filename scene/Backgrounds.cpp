#include "scene/Backgrounds.h"

#include <cmath>
#include <memory>
#include <vector>

#include "scene/Theme.h"

namespace ilavi {

namespace {
std::uint32_t pack(Color c) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return (ch(c.r) << 24) | (ch(c.g) << 16) | (ch(c.b) << 8) | ch(c.a);
}
}  // namespace

Sprite seaBackground(Color top, Color bottom) {
    auto pic = std::make_shared<Picture>();
    // Square, so the background's keep-aspect fit scales it evenly by the larger of the view's
    // two ratios: it covers a 16:9 screen, a 4:3 one and a 21:9 one alike, undistorted.
    pic->width = 256;
    pic->height = 256;
    pic->pixels.resize(static_cast<std::size_t>(pic->width * pic->height));
    const float w = static_cast<float>(pic->width), h = static_cast<float>(pic->height);
    // Long, low swells running slightly across, and a finer ripple over them: a percent or two
    // of brightness, enough to read as water and never as a pattern. Each wave is sin(X + Y)
    // with X from the column and Y from the row, so it is made of per-column and per-row tables.
    struct Wave {
        float sinX, cosX, sinY, cosY;
    };
    std::vector<Wave> swell(static_cast<std::size_t>(std::max(pic->width, pic->height)));
    std::vector<Wave> ripple(swell.size());
    for (std::size_t i = 0; i < swell.size(); ++i) {
        const float f = static_cast<float>(i);
        const float sx = f * 0.045f + 1.7f * std::sin(f * 0.013f), sy = f * 0.11f;
        const float rx = f * 0.19f, ry = -f * 0.07f + 2.3f * std::sin(f * 0.05f);
        swell[i] = {std::sin(sx), std::cos(sx), std::sin(sy), std::cos(sy)};
        ripple[i] = {std::sin(rx), std::cos(rx), std::sin(ry), std::cos(ry)};
    }
    // A 4×4 ordered dither of a fraction of a step, so the long gradient shows no bands.
    static const float dither[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    for (int y = 0; y < pic->height; ++y) {
        const auto yi = static_cast<std::size_t>(y);
        const float t = static_cast<float>(y) / (h - 1);
        // A wide screen sees only the middle rows: the gradient runs over those, and the rows
        // beyond hold its end colours.
        const float g = std::clamp((t - 0.15f) / 0.7f, 0.0f, 1.0f);
        const Color row = lerp(top, bottom, g * g * (3 - 2 * g));
        const float dy = (t - 0.45f) * 2;
        for (int x = 0; x < pic->width; ++x) {
            const auto xi = static_cast<std::size_t>(x);
            float wave = 0.014f * (swell[xi].sinX * swell[yi].cosY + swell[xi].cosX * swell[yi].sinY) +
                         0.006f * (ripple[xi].sinX * ripple[yi].cosY + ripple[xi].cosX * ripple[yi].sinY);
            // Light gathers in the middle, where the map lies, and fades towards the corners.
            float dx = (static_cast<float>(x) / (w - 1) - 0.5f) * 2;
            float glow = 0.05f * (1 - std::min(1.0f, (dx * dx + dy * dy) / 2));
            float shade = wave + glow - 0.03f + (dither[(y % 4) * 4 + x % 4] / 16 - 0.5f) / 255;
            pic->pixels[static_cast<std::size_t>(y * pic->width + x)] =
                pack({row.r + shade, row.g + shade, row.b + shade, 1});
        }
    }
    Sprite s;
    s.picture = std::move(pic);
    s.pictureSize = {32, 32};
    return s;
}

Sprite countryOutline(const MapAsset& asset) {
    auto mesh = std::make_shared<Mesh>();
    for (const auto& p : asset.provinces) mesh->triangles.insert(mesh->triangles.end(), p.triangles.begin(), p.triangles.end());
    mesh->outlines = asset.outline;
    mesh->ringsAreTheFill = true;  // the provinces together are the country
    float side = theme::mapBoxWidth;
    mesh->bounds = {-side / 2, -side / 2, side, side};
    Sprite s;
    s.mesh = std::move(mesh);
    return s;
}

}  // namespace ilavi
