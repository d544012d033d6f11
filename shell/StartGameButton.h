// A menu button that starts one mode.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class StartGameButton : public Behaviour {
public:
    int category = 0;
    int mode = 0;

    void buttonPressed();
};

}  // namespace ilavi
