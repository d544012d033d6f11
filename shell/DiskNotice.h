// A word to the player when the disk refused to keep what the game wrote (a full disk, say):
// shown once in a run, over whatever screen is up, for a few seconds.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class GameObject;

class DiskNotice : public Behaviour {
public:
    GameObject* plate = nullptr;  // hidden until there is something to say
    GameObject* label = nullptr;  // the text label inside the plate
    float shownFor = 8;           // seconds

    void awake() override;
    void update() override;

private:
    bool shown_ = false;
    float hideAt_ = 0;
};

}  // namespace ilavi
