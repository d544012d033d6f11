/*
 * Turns the layer's items into draw commands for one view, in the order the items are stored. Each
 * item's pixel bounds are tested against the requested area first, and only those that overlap it
 * are emitted, by kind. Text goes through the same placement for its bounds and for its drawing,
 * so both must use the same metrics or visible letters could be culled.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextMetrics.h"

namespace ilavi {

namespace {

// Strict comparisons: a rectangle ending at x = 10 does not overlap one starting there.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The points of a rectangle of the item's own space, as a pixel rectangle of the view.
Rect toPixels(const WorldItem& item, const WorldView& view, Rect local) {
    // Opposite corners may swap order when an axis is flipped or a scale is negative, so the
    // result is rebuilt from their minimum and absolute difference.
    const Vec2 a = view.toPixels({item.position.x + local.x * item.scale.x, item.position.y + local.y * item.scale.y});
    const Vec2 b = view.toPixels(
        {item.position.x + local.xMax() * item.scale.x, item.position.y + local.yMax() * item.scale.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

struct TextPlace {
    float px = 0;  // letter size in pixels; below 1 the text is not drawn
    Vec2 topLeft;
    float width = 0;
    float halo = 0;
};

// With a text size of 0.2, a scale of 1 and 100 pixels per unit, letters are 20 pixels, the top
// lies 12 above the item's position and a halo reaches 1.6.
TextPlace placeText(const WorldItem& item, const WorldView& view, const TextMetrics& metrics) {
    TextPlace t;
    t.px = item.textSize * item.scale.y * view.pixelsPerUnit;
    // The negated test also rejects NaN; the default result has px at 0, which both callers check.
    if (item.text.empty() || !(t.px >= 1)) return {};
    const Vec2 c = view.toPixels(item.position);
    t.width = metrics.width(item.text, t.px, item.bold);
    t.topLeft = {c.x - t.width / 2, c.y - t.px * 0.6f};
    t.halo = item.haloColor.a > 0 ? std::max(1.0f, t.px * 0.08f) : 0;
    return t;
}

// A mesh goes into the list as itself, not as its triangles: the backend makes them as it
// draws, so a whole map's vertices are never held at once.
void drawMesh(const WorldItem& item, const WorldView& view, DrawList& out) {
    // A part that is switched off is passed on as transparent, with zero width for a border, so
    // the other can still be drawn.
    const bool fill = item.color.a > 0 && !item.mesh->triangles.empty();
    const bool border = item.outlineWidth > 0 && item.outlineColor.a > 0;
    if (!fill && !border) return;
    // Neither scale is negated for y here: meshTriangles subtracts y itself when it makes pixels.
    const float sx = item.scale.x * view.pixelsPerUnit, sy = item.scale.y * view.pixelsPerUnit;
    out.mesh(item.mesh, view.toPixels(item.position), {sx, sy}, fill ? item.color : Color{0, 0, 0, 0},
             border ? item.outlineColor : Color{0, 0, 0, 0}, border ? item.outlineWidth : 0);
}

}  // namespace

Rect WorldLayer::pixelBounds(const WorldItem& item, const WorldView& seen) const {
    switch (item.kind) {
        case WorldItem::Kind::Mesh: {
            if (!item.mesh) return {};
            Rect r = toPixels(item, seen, item.mesh->bounds);
            // Half the border lies outside the shape, so a width of 4 pads each side by 3 pixels.
            const float pad = item.outlineWidth / 2 + 1;
            return {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
        }
        case WorldItem::Kind::Picture: {
            const Vec2 s = item.pictureSize;
            Rect r = toPixels(item, seen, {-s.x / 2, -s.y / 2, s.x, s.y});
            return {r.x - 1, r.y - 1, r.w + 2, r.h + 2};
        }
        case WorldItem::Kind::Text: {
            const TextPlace t = placeText(item, seen, metrics ? *metrics : TextMetrics::estimate());
            if (t.px <= 0) return {};
            const float lineHeight = (metrics ? *metrics : TextMetrics::estimate()).lineHeight(t.px);
            const float pad = t.halo + 2;
            // At 20 pixels the estimated line height is 23.4, so 26 is used; a halo of 1.6 then
            // makes the box 33.2 high.
            return {t.topLeft.x - pad, t.topLeft.y - pad, t.width + 2 * pad, std::max(lineHeight, t.px * 1.3f) + 2 * pad};
        }
    }
    return {};
}

void WorldLayer::draw(const WorldView& seen, const Rect& area, DrawList& out) const {
    if (!on) return;
    const TextMetrics& m = metrics ? *metrics : TextMetrics::estimate();
    for (const WorldItem& item : items) {
        if (!overlaps(pixelBounds(item, seen), area)) continue;
        switch (item.kind) {
            case WorldItem::Kind::Mesh:
                drawMesh(item, seen, out);
                break;
            case WorldItem::Kind::Picture: {
                const Vec2 s = item.pictureSize;
                // The first corner takes the larger world y because that is the top on screen,
                // which keeps the height positive for positive scales.
                const Vec2 a = seen.toPixels({item.position.x - s.x / 2 * item.scale.x, item.position.y + s.y / 2 * item.scale.y});
                const Vec2 b = seen.toPixels({item.position.x + s.x / 2 * item.scale.x, item.position.y - s.y / 2 * item.scale.y});
                out.picture(item.picture, {a.x, a.y, b.x - a.x, b.y - a.y}, item.color);
                break;
            }
            case WorldItem::Kind::Text: {
                const TextPlace t = placeText(item, seen, m);
                if (t.px <= 0) break;
                // Four shifted copies form the halo; they go in before the letters, which would
                // otherwise be covered.
                if (t.halo > 0)
                    for (Vec2 d : {Vec2{-t.halo, 0}, Vec2{t.halo, 0}, Vec2{0, -t.halo}, Vec2{0, t.halo}})
                        out.text(item.text, t.topLeft + d, t.px, item.haloColor, item.bold);
                out.text(item.text, t.topLeft, t.px, item.color, item.bold);
                break;
            }
        }
    }
}

}  // namespace ilavi
