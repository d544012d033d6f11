// What every mode answers: the named messages the game sends to the running mode
// (GameManager::script). Each is a plain synchronous call on the main thread.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class ModeBehaviour : public Behaviour {
public:
    virtual void startGame() {}
    virtual void cityClicked(int cityNo) { (void)cityNo; }
    virtual void timeIsUp() {}
    virtual void continueGame() {}
    virtual void exitMode() {}
};

}  // namespace ilavi
