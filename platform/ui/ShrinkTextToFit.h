// Fits a label's text to a window: its letters shrink, from `largest` in steps of 2, until the
// text fits; what still does not fit at `smallest` grows the label, to scroll in the window.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace ilavi {

class ScrollView;

// On the label (a Text and its RectTransform); fits again whenever the text or the scale it is
// drawn at changes, and with a new text scrolls `view`, if any, back to the top.
class ShrinkTextToFit : public Behaviour {
public:
    float largest = 0;
    float smallest = 0;
    float windowHeight = 0;
    ScrollView* view = nullptr;

    void update() override;

private:
    std::string fitted_;
    float unit_ = 0;  // screen pixels per canvas unit it was fitted at
};

}  // namespace ilavi
