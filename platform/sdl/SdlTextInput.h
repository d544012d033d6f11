// How typed text reaches the game's focused text field: SDL's own text input on a desktop
// (keys and the system's input methods arrive as SDL's events), and in a browser the page's
// own input element laid over the field (platform/web/page/keyboard.js), which carries a
// phone's on-screen keyboard and input methods and hands the game its whole text.
#pragma once

#include "platform/input/Input.h"

namespace ilavi {

class SdlTextInput {
public:
    // At the frame's start, after SDL's events: what the platform's own editor did meanwhile.
    void collect(Input& in);
    // After the frame: opens, moves, refills or closes the platform's editor as the field asks.
    void follow(const TextInputRequest& request);

private:
    TextInputRequest shown_;  // what the platform's editor holds, as far as the game knows
};

}  // namespace ilavi
