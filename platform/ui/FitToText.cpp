#include "platform/ui/FitToText.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ilavi {

void FitToText::fit(float unit, const TextMetrics& metrics) const {
    auto* rt = gameObject().getComponent<RectTransform>();
    auto* text = gameObject().getComponent<Text>();
    if (!rt || !text || unit <= 0) return;
    if (!text->enabled || text->text.empty()) {
        rt->sizeDelta = {0, 0};
        return;
    }
    // Measured at the scale it is drawn at, where the face's whole pixel sizes decide widths.
    TextLayout lines = text->layout(maxSize.x, metrics, unit);
    float widest = 0;
    for (float w : lines.lineWidths) widest = std::max(widest, w);
    // A unit to spare, so that rounding on the way to the screen never wraps the widest line
    // in the rectangle made for it.
    float width = widest / unit + 2 * text->padding.x + 1;
    float height = lines.height / unit + 2 * text->padding.y;
    rt->sizeDelta = {std::min(width, maxSize.x), fitHeight ? std::min(height, maxSize.y) : maxSize.y};
}

}  // namespace ilavi
