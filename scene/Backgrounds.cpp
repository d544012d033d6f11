#include "scene/Backgrounds.h"

#include <cmath>
#include <memory>

#include "scene/Theme.h"

namespace ilavi {

namespace {
std::uint32_t pack(Color c) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return (ch(c.r) << 24) | (ch(c.g) << 16) | (ch(c.b) << 8) | ch(c.a);
}
}  // namespace

Sprite seaBackground(Color top, Color bottom) {
    auto pic = std::make_shared<Picture>();
    pic->width = 192;
    pic->height = 108;
    pic->pixels.resize(static_cast<std::size_t>(pic->width * pic->height));
    for (int y = 0; y < pic->height; ++y) {
        float t = static_cast<float>(y) / static_cast<float>(pic->height - 1);
        for (int x = 0; x < pic->width; ++x) {
            // Faint diagonal swells, a few per cent of brightness.
            float wave = 0.025f * std::sin(static_cast<float>(x) * 0.22f + static_cast<float>(y) * 0.35f) *
                         std::sin(static_cast<float>(y) * 0.11f);
            Color c = lerp(top, bottom, t);
            c = {c.r + wave, c.g + wave, c.b + wave, 1};
            pic->pixels[static_cast<std::size_t>(y * pic->width + x)] = pack(c);
        }
    }
    Sprite s;
    s.picture = std::move(pic);
    s.pictureSize = {32, 18};
    return s;
}

Sprite countryOutline(const MapAsset& asset) {
    auto mesh = std::make_shared<Mesh>();
    for (const auto& p : asset.provinces) mesh->triangles.insert(mesh->triangles.end(), p.triangles.begin(), p.triangles.end());
    mesh->outlines = asset.outline;
    float side = theme::mapBoxWidth;
    mesh->bounds = {-side / 2, -side / 2, side, side};
    Sprite s;
    s.mesh = std::move(mesh);
    return s;
}

}  // namespace ilavi
