#include "map/LoupeDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/ui/Image.h"

namespace ilavi {

namespace {

constexpr int kRimSegments = 96;

// Clipping is by rectangles, so the disc is filled as a stack of bands inside it. Each band
// is as tall as it can be while its corners stay under the frame: the rim then looks round.
std::vector<Rect> discBands(const Circle& c, float frameWidth) {
    const float r = c.radius, inner = std::max(0.0f, r - frameWidth);
    std::vector<Rect> bands;
    float y0 = 0;
    while (y0 < inner) {
        // The band [y0, y1] is as wide as the circle at y1; at y0 the frame's inner edge is
        // no wider than that.
        const float y1 = std::min(r, std::sqrt(y0 * y0 + r * r - inner * inner));
        const float half = std::sqrt(std::max(0.0f, r * r - y1 * y1));
        for (float sign : {-1.0f, 1.0f}) {
            const float top = sign < 0 ? c.centre.y - y1 : c.centre.y + y0;
            bands.push_back({c.centre.x - half, top, 2 * half, y1 - y0});
        }
        if (y1 <= y0) break;
        y0 = y1;
    }
    return bands;
}

void crosshair(DrawList& out, Vec2 c, float gap, float arm, float width, float halo, Color color, Color haloColor) {
    auto arms = [&](float w, float from, float to, Color col) {
        out.rect({c.x - w / 2, c.y - to, w, to - from}, col);
        out.rect({c.x - w / 2, c.y + from, w, to - from}, col);
        out.rect({c.x - to, c.y - w / 2, to - from, w}, col);
        out.rect({c.x + from, c.y - w / 2, to - from, w}, col);
    };
    arms(width + 2 * halo, gap - halo, arm + halo, haloColor);
    arms(width, gap, arm, color);
}

}  // namespace

Circle placeLoupe(Vec2 finger, Vec2 screen, float scale, const LoupeLook& look, LoupeSide* side) {
    const float r = look.diameter / 2 * scale, gap = look.fingerClearance * scale, margin = look.screenMargin * scale;
    const LoupeSide last = side ? *side : LoupeSide::None;
    const float slack = look.sideHysteresis * scale;
    // A screen smaller than the loupe and its margins keeps it centred on that side.
    auto clampTo = [&](float v, float size) {
        const float lo = r + margin, hi = size - r - margin;
        return lo <= hi ? std::clamp(v, lo, hi) : size / 2;
    };
    // Room left between each side's rim and the screen's edge.
    const float above = finger.y - gap - 2 * r, left = finger.x - gap - 2 * r, right = screen.x - finger.x - gap - 2 * r;
    // The side it has stays while it fits within the slack; from beside the finger it goes back
    // above only once there is the slack's room to spare.
    bool up = above >= margin;
    if (last == LoupeSide::Above) up = above >= margin - slack;
    if (last == LoupeSide::Left || last == LoupeSide::Right) up = above >= margin + slack;
    LoupeSide took = LoupeSide::Above;
    Circle c{{finger.x, finger.y - gap - r}, r};
    if (up) {
        c.centre = {clampTo(c.centre.x, screen.x), clampTo(c.centre.y, screen.y)};
    } else {
        bool onLeft = left >= margin;
        if (last == LoupeSide::Left) onLeft = left >= margin - slack;
        if (last == LoupeSide::Right) onLeft = right < margin - slack && left >= margin;
        took = onLeft ? LoupeSide::Left : LoupeSide::Right;
        c.centre = {finger.x + (onLeft ? -1.0f : 1.0f) * (gap + r), clampTo(finger.y, screen.y)};
        c.centre.x = clampTo(c.centre.x, screen.x);
    }
    if (side) *side = took;
    return c;
}

void drawLoupe(DrawList& out, const Circle& where, Vec2 world, float pixelsPerUnit, float scale, const LoupeLook& look) {
    const WorldLayer& layer = out.world;
    if (!layer.on || !(pixelsPerUnit > 0) || !(where.radius > 0)) return;
    // The layer's own view, moved and enlarged so that `world` lands on the loupe's centre.
    WorldView view = layer.view;
    view.pixelsPerUnit = pixelsPerUnit * look.magnification;
    const Vec2 half{static_cast<float>(view.width) / 2, static_cast<float>(view.height) / 2};
    view.center = {world.x - (where.centre.x - half.x) / view.pixelsPerUnit,
                   world.y + (where.centre.y - half.y) / view.pixelsPerUnit};
    const float frame = look.frameWidth * scale;
    for (const Rect& band : discBands(where, frame)) {
        if (!(band.w > 0 && band.h > 0)) continue;
        out.pushClip(band);
        out.rect(band, out.clearColor);
        layer.draw(view, band, out);
        out.popClip();
    }
    out.triangles(circleRing(where.centre, where.radius - frame, where.radius, look.frame, kRimSegments));
    out.triangles(circleRing(where.centre, where.radius, where.radius + look.edgeWidth * scale, look.edge, kRimSegments));
    const float width = std::max(1.0f, look.crossWidth * scale);
    crosshair(out, where.centre, look.crossGap * scale, look.crossArm * scale, width, std::max(1.0f, width / 2),
              look.cross, look.crossHalo);
}

}  // namespace ilavi
