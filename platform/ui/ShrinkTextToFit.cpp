/*
 * Tries font sizes from large to small by laying the label out at each, then sets its height and
 * resets the scroll. It runs again only when the text differs from the last one fitted; a new
 * width alone does not trigger it.
 */
#include "platform/ui/ShrinkTextToFit.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace ilavi {

void ShrinkTextToFit::update() {
    auto* text = gameObject().getComponent<Text>();
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!text || !rect || text->text == fitted_) return;
    fitted_ = text->text;
    float width = rect->rect().w, height = 0;
    for (float size = largest;; size -= 2) {
        text->fontSize = size;
        height = text->layout(width, scene().textMetrics()).height;
        // The next size is checked before stepping: from 40 with a smallest of 31, the last one
        // tried is 32.
        if (height <= windowHeight || size - 2 < smallest) break;
    }
    rect->sizeDelta.y = std::max(windowHeight, height);
    if (view) view->setNormalizedPosition(1);
}

}  // namespace ilavi
