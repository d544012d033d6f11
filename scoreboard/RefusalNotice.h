// A word to the player, on the menu and on the leaderboard, while the leaderboard's service
// refuses one of the player's records (what it said no to, and that the record is safe here),
// or while the settings name a service that cannot be used.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace ilavi {

class GameObject;

class RefusalNotice : public Behaviour {
public:
    GameObject* plate = nullptr;  // hidden while there is nothing to say
    GameObject* label = nullptr;  // the text label inside the plate

    void awake() override;
    // Follows DatabaseHandler::leaderboardNotice: shown while it says something.
    void update() override;

private:
    std::string shown_;
};

}  // namespace ilavi
