// Sizes an element to the text on it, so that a plate drawn on the same element (an Image
// before the Text) follows a text that changes length and catches the pointer over no more.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

class TextMetrics;

// The element (of fixed size: its anchors meet) becomes as wide as the widest laid-out line
// and, with fitHeight, as tall as the lines, with the text's padding around them, never larger
// than maxSize, the box the text is laid out in. It shrinks towards its pivot. Without text it
// has no size.
class FitToText : public Component {
public:
    Vec2 maxSize;
    bool fitHeight = false;  // false: as tall as maxSize

    // The canvas calls it in its layout pass, before placing the element; unit is screen pixels
    // per canvas unit of the element, as its text is drawn at.
    void fit(float unit, const TextMetrics& metrics) const;
};

}  // namespace ilavi
