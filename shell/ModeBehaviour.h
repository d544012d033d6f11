// What every mode answers: the named messages the game sends to the running mode
// (GameManager::script). Each is a plain synchronous call on the main thread. A mode that ends
// a scored game also keeps it for the end panel's Paylaş.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "rules/ShareText.h"

namespace ilavi {

class ModeBehaviour : public Behaviour {
public:
    virtual void startGame() {}
    virtual void cityClicked(int cityNo) { (void)cityNo; }
    virtual void timeIsUp() {}
    virtual void continueGame() {}
    virtual void exitMode() {}

    // The game that ended last, as Paylaş tells it; none before a game of this mode has ended.
    std::optional<SharedResult> sharedResult;

protected:
    // What Paylaş calls this mode's games: a scored mode's row title, or the name a mode gives
    // a game of its own (a day's challenge, by its date).
    virtual std::string shareTitle() const { return {}; }
    // A scored game ended with `score` of `of` in `timeCode`: what Paylaş will tell.
    void keepSharedResult(int score, int of, long long timeCode) {
        sharedResult = SharedResult{shareTitle(), score, of, timeCode};
    }
};

}  // namespace ilavi
