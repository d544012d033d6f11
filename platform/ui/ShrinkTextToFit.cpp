#include "platform/ui/ShrinkTextToFit.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace ilavi {

void ShrinkTextToFit::update() {
    auto* text = gameObject().getComponent<Text>();
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!text || !rect) return;
    // Laid out as it is drawn: at a small scale the letters, snapped to whole pixels, run wider
    // than the reference size's and wrap onto more lines.
    const Canvas* canvas = rect->canvas();
    const float unit = canvas ? canvas->scaleFactor() : 1;
    if (text->text == fitted_ && unit == unit_) return;
    const bool fresh = text->text != fitted_;
    fitted_ = text->text;
    unit_ = unit;
    float width = rect->rect().w, height = 0;
    for (float size = largest;; size -= 2) {
        text->fontSize = size;
        height = text->layout(width, scene().textMetrics(), unit).height / unit;
        if (height <= windowHeight || size - 2 < smallest) break;
    }
    rect->sizeDelta.y = std::max(windowHeight, height);
    if (view && fresh) view->setNormalizedPosition(1);
}

}  // namespace ilavi
