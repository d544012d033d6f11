// Keeps an element as tall as the text laid out in it, so a panel covers no more than its text.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace ilavi {

class Text;

// The element's height follows `text` (a child laid out across the element's width less its
// own inset), with `padding` above and below; laid out again only when the text, the width or
// the scale it is drawn at changes.
class FitHeightToText : public Behaviour {
public:
    Text* text = nullptr;
    float padding = 0;

    void update() override;

private:
    std::string laidOut_;
    float width_ = -1;
    float unit_ = 0;
};

}  // namespace ilavi
