#include "platform/ui/FitHeightToText.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ilavi {

void FitHeightToText::update() {
    auto* rt = gameObject().getComponent<RectTransform>();
    auto* trt = text ? text->gameObject().getComponent<RectTransform>() : nullptr;
    if (!rt || !trt) return;
    float width = rt->sizeDelta.x + trt->sizeDelta.x;
    // Laid out at the scale it is drawn at, where the letters run a little wider than at the
    // reference size.
    const Canvas* canvas = rt->canvas();
    const float unit = canvas ? canvas->scaleFactor() : 1;
    if (text->text == laidOut_ && width == width_ && unit == unit_) return;
    laidOut_ = text->text;
    width_ = width;
    unit_ = unit;
    rt->sizeDelta.y = text->layout(width, scene().textMetrics(), unit).height / unit + 2 * padding;
}

}  // namespace ilavi
