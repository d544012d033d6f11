// A hold-to-zoom button: while held the map neither pans nor takes taps, and each physics step
// zooms towards the view's centre. A quick tap, over before the steps add up to much (or within
// one frame), still zooms one clear step.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class zoomButtonScript : public Behaviour {
public:
    bool zoomIn = true;
    // The least a press zooms: the view size times this on the zoom-in button, divided by it
    // on the zoom-out button.
    float tapZoomFactor = 0.8f;

    // Bound to the pointer going down on, and up from, the button.
    void buttonDown();
    void buttonUp();
    void fixedUpdate() override;

private:
    bool buttonHeldDown = false;
    bool clickableBeforePressed = false;
    float sizeAtPress = 0;
};

}  // namespace ilavi
