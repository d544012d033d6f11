// A button: click handlers (press and release on it), and handlers for the pointer going down
// on it and for that press ending (a hold-to-zoom button uses those two).
#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace ilavi {

class Button : public Selectable {
public:
    Event<> onClick;
    Event<> onDown;  // the pointer went down on the button
    Event<> onUp;    // the press that went down on the button ended, wherever the pointer is

    // Clicks from code, as a tap would (nothing when not interactable).
    void click();

protected:
    void pointerPressed() override { onDown.invoke(); }
    void pointerReleased() override { onUp.invoke(); }
    void clicked() override { onClick.invoke(); }
};

}  // namespace ilavi
