// One row's run of pixels in one flat colour, opaque or blended as SDL's blend mode does:
// shared by the memory rasterisers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Math.h"

namespace ilavi {

class FlatColour {
public:
    // Channels 0..255, straight (not premultiplied) alpha.
    FlatColour(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
        : alpha_(a), inv_(255 - a), srcRB_((r * a) << 16 | (b * a)), srcAG_((255 * a) << 16 | (g * a)),
          solid_(0xFF000000u | r << 16 | g << 8 | b) {}

    // Channels from 0..1, clamped; not finite counts as 0.
    explicit FlatColour(Color c) : FlatColour(byte(c.r), byte(c.g), byte(c.b), byte(c.a)) {}

    bool invisible() const { return alpha_ == 0; }

    // Pixels x0..x1 of the row, both included.
    void span(std::uint32_t* row, std::int64_t x0, std::int64_t x1) const {
        if (alpha_ == 255) {
            std::fill(row + x0, row + x1 + 1, solid_);
            return;
        }
        // Two channels a word (alpha and green, red and blue), so that blending is a multiply
        // and an add per pair.
        for (std::int64_t x = x0; x <= x1; ++x) {
            const std::uint32_t d = row[x];
            std::uint32_t rb = (d & 0x00FF00FFu) * inv_ + srcRB_ + 0x00800080u;
            std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv_ + srcAG_ + 0x00800080u;
            rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            row[x] = ag << 8 | rb;
        }
    }

private:
    static std::uint32_t byte(float v) {
        const float c = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
        return static_cast<std::uint32_t>(c * 255.0f + 0.5f);
    }

    std::uint32_t alpha_, inv_, srcRB_, srcAG_, solid_;
};

}  // namespace ilavi
