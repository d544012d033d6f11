// Pictures and text coverage drawn straight into 32-bit ARGB pixels in memory, blended as SDL's
// blend mode does. A picture is scaled with bilinear filtering, made for a sea picture stretched
// over the whole screen or far beyond it: only the pixels inside the target's clip cost
// anything, and each source row is interpolated across once however many screen rows it covers.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/Picture.h"
#include "platform/render/TriangleRaster.h"

namespace ilavi {

// The picture fills `dest` (pixels; a pixel is drawn when its centre is inside): each channel
// is the picture's times the tint's; the result is blended over what is there.
void drawPicture(const PixelTarget& target, const Picture& picture, const Rect& dest, Color tint);

// A w × h coverage mask (0: nothing, 255: all), its top-left corner at (x, y), in one colour.
void drawMask(const PixelTarget& target, const std::uint8_t* mask, int w, int h, int x, int y, Color color);

}  // namespace ilavi
