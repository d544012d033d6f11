/*
 * Paints a pulsing ring around one chosen province while it is small on screen. ringAround notes
 * the province and the start time; paint works out the rest afresh from the bounds and the zoom,
 * so zooming in far enough makes the ring vanish. hide just clears the number.
 */
#include "modes/ProvinceRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "modes/ModeSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace ilavi {

namespace {
constexpr int kSegments = 64;
}  // namespace

void ProvinceRing::ringAround(int cityNo) {
    cityNo_ = cityNo;
    since_ = scene().time().time();
}

void ProvinceRing::hide() { cityNo_ = -1; }

void ProvinceRing::paint(const PaintContext& ctx) const {
    if (cityNo_ < 0 || cityNo_ >= static_cast<int>(labelPoints.size()) || ctx.unit <= 0) return;
    const float age = static_cast<float>(ctx.time) - since_;
    if (holdSeconds > 0 && age >= holdSeconds) return;
    Camera* cam = scene().mainCamera();
    GameObject* province = modes::shape(cityNo_);
    auto* sprite = province ? province->getComponent<SpriteRenderer>() : nullptr;
    if (!cam || !sprite) return;

    const float u = ctx.unit;
    const float canvasPerWorld = cam->pixelsPerUnit() / u;
    const Rect box = sprite->worldBounds();
    if (std::max(box.w, box.h) * canvasPerWorld >= smallBelow) return;
    // The label point need not be the box's middle: the ring clears the box's farthest corner.
    const Vec2 at = labelPoints[static_cast<std::size_t>(cityNo_)];
    // Distance to the box's farthest corner: with the point 1 from the left and 3 from the right
    // side, 2 from one edge and 4 from the other in y, it is hypot(3, 4) = 5.
    const float reach = std::hypot(std::max(at.x - box.x, box.xMax() - at.x), std::max(at.y - box.y, box.yMax() - at.y));
    // Runs from 0 to 1 and back over one pulse; the floor of 0.01 avoids a division by zero.
    const float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * age / std::max(pulseSeconds, 0.01f));
    const float inner = std::max(radius, reach * canvasPerWorld + clearance) * (1 + pulseSwell * wave) * u;

    const Vec2 c = cam->worldToScreenPoint(at);
    // The wider halo goes first, so the ring covers its middle.
    ctx.out.triangles(circleRing(c, inner - haloWidth * u, inner + (width + haloWidth) * u, ctx.tint(haloColor), kSegments));
    ctx.out.triangles(circleRing(c, inner, inner + width * u, ctx.tint(color), kSegments));
}

}  // namespace ilavi
