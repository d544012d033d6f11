/*
 * Draws pictures and coverage masks into a 32-bit ARGB target with integer arithmetic. Both
 * drawing functions first cut their area down to the clip and the target, so the loops need no
 * bounds checks, and then blend with straight alpha. For a picture, the sampling positions along
 * both axes are worked out up front; two source rows, already interpolated across, are then mixed
 * for each screen row and replaced only when the sampling moves on to another row.
 */
#include "platform/render/PictureRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ilavi {

namespace {

// (x + 127) / 255 without a division, exact for 0 <= x <= 255 * 255.
inline std::uint32_t div255(std::uint32_t x) {
    // Rounds to the nearest: 127 gives 0 and 128 gives 1, while 255 * 128 = 32640 gives exactly
    // 128.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Mixes two ARGB pixels, w (0..256) of the way from a to b, two channels a multiply.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    // The weights add up to 256, so a channel's sum is at most 255 * 256 and can't carry into its
    // neighbour, and two opaque pixels mix to an opaque one. With w = 64, 100 and 200 give (100 *
    // 192 + 200 * 64) / 256 = 125.
    const std::uint32_t k = 256 - w;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * k + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * k + ((b >> 8) & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    return ag << 8 | rb;
}

// Each pixel of `out` w (0..256) of the way from a's to b's. The same sums as mix, a byte (one
// channel) at a time: compilers do these sixteen at once, where mix takes a pixel at a time.
void mixRow(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t n, std::uint32_t w) {
    const auto* from = reinterpret_cast<const std::uint8_t*>(a);
    const auto* to = reinterpret_cast<const std::uint8_t*>(b);
    auto* bytes = reinterpret_cast<std::uint8_t*>(out);
    // Sixteen bits, as either weight can be 256, which a byte can't hold.
    const auto k = static_cast<std::uint16_t>(256 - w), v = static_cast<std::uint16_t>(w);
    for (std::size_t i = 0; i < n * 4; ++i) bytes[i] = static_cast<std::uint8_t>((from[i] * k + to[i] * v) >> 8);
}

// Picture pixels keep alpha in the lowest byte, the target in the highest: 0x11223344 becomes
// 0x44112233.
inline std::uint32_t toArgb(std::uint32_t rgba) { return rgba >> 8 | rgba << 24; }

inline std::uint32_t byteOf(float v) {
    // Written as a negation so that NaN gives 0 too.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
}

// Where each output pixel along one axis samples the picture: two neighbouring texels and the
// weight of the second, in 256ths.
struct Taps {
    // All three are indexed from the first visible pixel, not from the start of the target; a
    // weight can reach 256 by rounding.
    std::vector<int> first, second;
    std::vector<std::uint32_t> weight;
};

Taps taps(int from, int to, float origin, float extent, int texels) {
    Taps t;
    const double scale = texels / static_cast<double>(extent);
    for (int i = from; i < to; ++i) {
        // Maps pixel centres to texel centres, hence both halves. Two texels over four pixels from
        // 0 give u = -0.25, 0.25, 0.75 and 1.25; clamped, the outer pixels take one texel unmixed
        // and the inner ones weights 64 and 192.
        double u = (i + 0.5 - origin) * scale - 0.5;
        u = std::clamp(u, 0.0, static_cast<double>(texels - 1));
        const int k = static_cast<int>(u);
        t.first.push_back(k);
        // At the last texel both taps are the same one, so no read goes past the edge.
        t.second.push_back(std::min(k + 1, texels - 1));
        t.weight.push_back(static_cast<std::uint32_t>((u - k) * 256.0 + 0.5));
    }
    return t;
}

}  // namespace

void drawPicture(const PixelTarget& target, const Picture& picture, const Rect& dest, Color tint) {
    const int pw = picture.width, ph = picture.height;
    // The size must match exactly, since the sampling below indexes the pixels by width and height
    // alone.
    if (!target.pixels || pw <= 0 || ph <= 0 || picture.pixels.size() != static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph))
        return;
    if (!(dest.w > 0 && dest.h > 0) || !std::isfinite(dest.x) || !std::isfinite(dest.y) || !std::isfinite(dest.w) ||
        !std::isfinite(dest.h))
        return;
    const int cx0 = std::max(0, target.clipX0), cy0 = std::max(0, target.clipY0);
    const int cx1 = std::min(target.width, target.clipX1), cy1 = std::min(target.height, target.clipY1);
    // Pixel x is in when its centre x + 0.5 lies in [dest.x, dest.x + dest.w).
    auto first = [](double edge) { return static_cast<int>(std::ceil(std::clamp(edge - 0.5, -1e9, 1e9))); };
    // Clamping to ±1e9 keeps the cast to int in range for huge rectangles. From 2.5 to 5.5 the
    // pixels are 2, 3 and 4; a rectangle starting at 5.5 goes on with 5, so neighbours neither
    // overlap nor leave a gap.
    const int x0 = std::max(cx0, first(dest.x)), x1 = std::min(cx1, first(static_cast<double>(dest.x) + dest.w));
    const int y0 = std::max(cy0, first(dest.y)), y1 = std::min(cy1, first(static_cast<double>(dest.y) + dest.h));
    if (x0 >= x1 || y0 >= y1) return;

    const std::uint32_t tr = byteOf(tint.r), tg = byteOf(tint.g), tb = byteOf(tint.b), ta = byteOf(tint.a);
    if (ta == 0) return;
    const bool plain = tr == 255 && tg == 255 && tb == 255 && ta == 255;

    // Only for the visible pixels, but measured from the whole rectangle, so clipping doesn't
    // shift the picture.
    const Taps across = taps(x0, x1, dest.x, dest.w, pw);
    const Taps down = taps(y0, y1, dest.y, dest.h, ph);
    const std::size_t n = static_cast<std::size_t>(x1 - x0);
    // Two source rows interpolated across, kept while the screen rows between them go by.
    std::vector<std::uint32_t> upper(n), lower(n);
    // -1 is no source row, so the first screen row fills both buffers.
    int upperRow = -1, lowerRow = -1;
    bool upperOpaque = false, lowerOpaque = false;
    // Interpolates one source row into `out` and tells whether all of it is opaque: the AND of the
    // alphas stays 0xFF only if each of them is 0xFF.
    auto across1 = [&](int row, std::vector<std::uint32_t>& out) {
        const std::uint32_t* src = picture.pixels.data() + static_cast<std::ptrdiff_t>(row) * pw;
        std::uint32_t alpha = 0xFF;
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = mix(toArgb(src[across.first[i]]), toArgb(src[across.second[i]]), across.weight[i]);
            alpha &= out[i] >> 24;
        }
        return alpha == 0xFF;
    };

    for (int y = y0; y < y1; ++y) {
        const std::size_t j = static_cast<std::size_t>(y - y0);
        const int a = down.first[j], b = down.second[j];
        if (a != upperRow) {
            // Going down, the old lower row often becomes the upper one. Its number and opacity
            // must move with its pixels, or the checks would describe the wrong buffer.
            if (a == lowerRow) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
                std::swap(upperOpaque, lowerOpaque);
            } else {
                upperOpaque = across1(a, upper);
                upperRow = a;
            }
        }
        // Has to come after the upper row is settled, because the swap above changes what the
        // lower buffer holds.
        if (b != lowerRow) {
            lowerOpaque = across1(b, lower);
            lowerRow = b;
        }
        const std::uint32_t w = down.weight[j];
        // The pitch is in bytes, so the row is found by byte address before x0 is added in pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * target.pitch) + x0;
        if (plain && upperOpaque && lowerOpaque) {
            // The common case, a sea picture: nothing to blend, only to mix the two rows.
            if (w == 0)
                std::copy(upper.begin(), upper.end(), row);
            else
                mixRow(row, upper.data(), lower.data(), n, w);
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t s = w == 0 ? upper[i] : mix(upper[i], lower[i], w);
            std::uint32_t sa = s >> 24;
            if (plain && sa == 255) {
                row[i] = s;
                continue;
            }
            std::uint32_t sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
            // The tint's alpha scales the picture's, so even an opaque pixel may need blending
            // after this.
            if (!plain) {
                sr = div255(sr * tr);
                sg = div255(sg * tg);
                sb = div255(sb * tb);
                sa = div255(sa * ta);
            }
            if (sa == 0) continue;
            if (sa == 255) {
                row[i] = 0xFF000000u | sr << 16 | sg << 8 | sb;
                continue;
            }
            // The weights sa and inv add up to 255, which keeps every sum within div255's range. A
            // channel of 200 at alpha 128 over 100 gives (200 * 128 + 100 * 127) / 255, rounded to
            // 150.
            const std::uint32_t d = row[i], inv = 255 - sa;
            row[i] = (sa + div255((d >> 24) * inv)) << 24 | div255(sr * sa + ((d >> 16) & 0xFF) * inv) << 16 |
                     div255(sg * sa + ((d >> 8) & 0xFF) * inv) << 8 | div255(sb * sa + (d & 0xFF) * inv);
        }
    }
}

void drawMask(const PixelTarget& target, const std::uint8_t* mask, int w, int h, int x, int y, Color color) {
    if (!target.pixels || !mask || w <= 0 || h <= 0) return;
    const int x0 = std::max({x, target.clipX0, 0}), y0 = std::max({y, target.clipY0, 0});
    const int x1 = std::min({x + w, target.clipX1, target.width}), y1 = std::min({y + h, target.clipY1, target.height});
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint32_t cr = byteOf(color.r), cg = byteOf(color.g), cb = byteOf(color.b), ca = byteOf(color.a);
    if (ca == 0) return;
    const std::uint32_t solid = 0xFF000000u | cr << 16 | cg << 8 | cb;
    for (int py = y0; py < y1; ++py) {
        // Skips the mask's rows and columns that were clipped away: with x = -3 and x0 = 0,
        // reading starts at column 3.
        const std::uint8_t* m = mask + static_cast<std::ptrdiff_t>(py - y) * w + (x0 - x);
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.pixels) +
                                                     static_cast<std::ptrdiff_t>(py) * target.pitch);
        for (int px = x0; px < x1; ++px, ++m) {
            if (*m == 0) continue;
            // Coverage scales the colour's alpha: 128 of 255 at alpha 128 gives 64. Faint coverage
            // can round to 0, which is skipped below.
            const std::uint32_t a = ca == 255 ? *m : div255(*m * ca);
            if (a == 255) {
                row[px] = solid;
                continue;
            }
            if (a == 0) continue;
            const std::uint32_t d = row[px], inv = 255 - a;
            row[px] = (a + div255((d >> 24) * inv)) << 24 | div255(cr * a + ((d >> 16) & 0xFF) * inv) << 16 |
                      div255(cg * a + ((d >> 8) & 0xFF) * inv) << 8 | div255(cb * a + (d & 0xFF) * inv);
        }
    }
}

}  // namespace ilavi
