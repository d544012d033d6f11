// A menu button that swaps one panel for another (the way back from the settings, say), with
// an optional animation reset before the swap and a pop played after it.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class GameObject;
class Animator;

class PanelButtonScript : public Behaviour {
public:
    // Any of these may stay empty; its step is then skipped.
    GameObject* closePanel = nullptr;
    GameObject* openPanel = nullptr;
    Animator* buttonPanelAnimator = nullptr;  // plays "buttonAnimation" after the swap
    Animator* animatorToRebind = nullptr;     // back to its initial state before the swap

    void buttonPressed();
};

}  // namespace ilavi
