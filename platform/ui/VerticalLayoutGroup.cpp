/*
 * Stacks children downwards with a running offset. Placing and measuring skip the same children,
 * those inactive or without a RectTransform, so the fitted height matches the stack.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace ilavi {

float VerticalLayoutGroup::contentHeight() const {
    float h = paddingTop + paddingBottom;
    int n = 0;
    for (GameObject* c : gameObject().children()) {
        auto* rt = c->getComponent<RectTransform>();
        if (!rt || !c->activeSelf()) continue;
        h += rt->sizeDelta.y;
        ++n;
    }
    // Gaps lie only between rows: three rows of 40 with spacing 10 add 120 + 20.
    return h + (n > 1 ? spacing * static_cast<float>(n - 1) : 0);
}

void VerticalLayoutGroup::arrange() const {
    float y = paddingTop;
    for (GameObject* c : gameObject().children()) {
        auto* rt = c->getComponent<RectTransform>();
        if (!rt || !c->activeSelf()) continue;
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        // With padding 20 left and 10 right, the row is 30 narrower and its centre moves 5 right.
        rt->anchoredPosition = {(paddingLeft - paddingRight) / 2, -y};
        rt->sizeDelta.x = -(paddingLeft + paddingRight);
        y += rt->sizeDelta.y + spacing;
    }
    if (fitHeight)
        if (auto* own = gameObject().getComponent<RectTransform>()) own->sizeDelta.y = contentHeight();
}

}  // namespace ilavi
