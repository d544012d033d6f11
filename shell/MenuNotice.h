// A word to the player on the menu when the game had to start otherwise than it should (its
// settings, or the history of its answers, could not be read, or cannot be kept): shown on
// the first menu of the run, gone once the player has left it.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class GameObject;

class MenuNotice : public Behaviour {
public:
    GameObject* label = nullptr;  // the text label inside the notice

    // Takes the stored preferences' notice, if there is one.
    void awake() override;
    // Hides the notice when it has nothing to say or has been seen.
    void onEnable() override;
    void onDisable() override;

private:
    bool hasNotice_ = false;
    bool seen_ = false;
};

}  // namespace ilavi
