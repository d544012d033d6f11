// Marks the button that the back key (Escape, a phone's back key) presses: the way out of a
// screen or dialog over the menu, such as the settings' back or the username dialog's cancel.
// The menu's UIManager presses the one drawn topmost, so one press closes one thing.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class BackKeyButton : public Component {};

}  // namespace ilavi
