// An element's other placement for a canvas whose finger rule applies (a phone, see FingerRule):
// there it takes these values, elsewhere its own, which it keeps. The canvas applies it in its
// layout pass, so a screen that changes size is laid out for its new size at once.
#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

class FingerLayout : public Component {
public:
    std::optional<Vec2> anchor;            // of the RectTransform: both anchors and the pivot
    std::optional<Vec2> anchoredPosition;
    std::optional<Vec2> sizeDelta;
    std::optional<float> spacing;          // of a VerticalLayoutGroup on the same object

    // The finger placement (true) or the element's own (false).
    void apply(bool finger);

private:
    bool kept_ = false;
    Vec2 ownAnchorMin_, ownAnchorMax_, ownPivot_, ownPosition_, ownSize_;
    float ownSpacing_ = 0;
};

}  // namespace ilavi
