// Alpha and interactivity for a whole UI subtree (a panel made transparent and unresponsive).
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class CanvasGroup : public Component {
public:
    float alpha = 1;            // multiplies the alpha of everything below
    bool interactable = true;   // false: no widget below takes presses
    bool blocksRaycasts = true; // false: the pointer passes through the subtree
};

}  // namespace ilavi
