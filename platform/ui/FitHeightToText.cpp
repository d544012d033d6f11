/*
 * Each update sets the element's height from its text laid out at the current width, skipping the
 * layout while neither has changed.
 */
#include "platform/ui/FitHeightToText.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ilavi {

void FitHeightToText::update() {
    auto* rt = gameObject().getComponent<RectTransform>();
    auto* trt = text ? text->gameObject().getComponent<RectTransform>() : nullptr;
    if (!rt || !trt) return;
    // A child stretched with an inset of 10 has sizeDelta.x -20: an element 300 wide lays out at
    // 280.
    float width = rt->sizeDelta.x + trt->sizeDelta.x;
    if (text->text == laidOut_ && width == width_) return;
    laidOut_ = text->text;
    width_ = width;
    rt->sizeDelta.y = text->layout(width, scene().textMetrics()).height + 2 * padding;
}

}  // namespace ilavi
