/*
 * Switches an element between two placements by writing to the RectTransform and
 * VerticalLayoutGroup on its own object. The first call remembers the values it finds; every call
 * then writes the finger value or the remembered one, skipping fields without a finger value.
 */
#include "platform/ui/FingerLayout.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace ilavi {

void FingerLayout::apply(bool finger) {
    auto* rt = gameObject().getComponent<RectTransform>();
    auto* group = gameObject().getComponent<VerticalLayoutGroup>();
    // Must run before the first write and only once: a later snapshot could record finger values
    // as the element's own.
    if (!kept_) {
        kept_ = true;
        if (rt) {
            ownAnchorMin_ = rt->anchorMin, ownAnchorMax_ = rt->anchorMax, ownPivot_ = rt->pivot;
            ownPosition_ = rt->anchoredPosition, ownSize_ = rt->sizeDelta;
        }
        if (group) ownSpacing_ = group->spacing;
    }
    if (rt) {
        if (anchor) {
            rt->anchorMin = finger ? *anchor : ownAnchorMin_;
            rt->anchorMax = finger ? *anchor : ownAnchorMax_;
            rt->pivot = finger ? *anchor : ownPivot_;
        }
        if (anchoredPosition) rt->anchoredPosition = finger ? *anchoredPosition : ownPosition_;
        if (sizeDelta) rt->sizeDelta = finger ? *sizeDelta : ownSize_;
    }
    if (group && spacing) group->spacing = finger ? *spacing : ownSpacing_;
}

}  // namespace ilavi
