// Stacks the active children of its element from the top, each as tall as its own height and
// as wide as the element (less the padding), and can grow the element to fit them (a list's
// content whose rows are added at run time).
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class VerticalLayoutGroup : public Component {
public:
    float spacing = 0;
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    // Sets the element's own height to that of the stack (its vertical anchors should meet).
    bool fitHeight = true;

    // Places the children; the canvas calls it in its layout pass.
    void arrange() const;
    // The height of the stack, padding included.
    float contentHeight() const;
};

}  // namespace ilavi
