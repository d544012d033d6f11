// The camera's controller as the menu sees it: leaving a game puts the view back where a game
// starts, still. The controller itself lives with the map, above the shell.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class CameraHome : public Behaviour {
public:
    // Stops panning and zooming and shows the whole map again.
    virtual void returnHome() = 0;
};

}  // namespace ilavi
