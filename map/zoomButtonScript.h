// A hold-to-zoom button: while held the map neither pans nor takes taps, and each physics step
// zooms towards the view's centre.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class zoomButtonScript : public Behaviour {
public:
    bool zoomIn = true;

    // Bound to the pointer going down on, and up from, the button.
    void buttonDown();
    void buttonUp();
    void fixedUpdate() override;

private:
    bool buttonHeldDown = false;
    bool clickableBeforePressed = false;
};

}  // namespace ilavi
