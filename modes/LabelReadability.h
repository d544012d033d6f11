// Shows a map label only while its letters are big enough on screen to read: the labels are
// sized in world units, so small provinces' names come in as the player zooms.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

// On the group of labels (its children's WorldText); the sizes are the scene's.
class LabelReadability : public Behaviour {
public:
    float readablePx = 0;    // letter height in reference pixels of a 1080-pixel-high view
    float minScreenPx = 0;   // and never smaller than this many screen pixels

    void update() override;
};

}  // namespace ilavi
