// A word to the player when a store let the game down during the run: the disk refused to keep
// what the game wrote (a full disk, say), or a store of the leaderboard could not be read (and
// was set aside for a fresh one) or opened. Each is said once in a run, over whatever screen is
// up, for a few seconds; one that comes while another is up joins it.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace ilavi {

class GameObject;

class DiskNotice : public Behaviour {
public:
    GameObject* plate = nullptr;  // hidden until there is something to say
    GameObject* label = nullptr;  // the object with the text label: the plate, or one inside it
    float shownFor = 8;           // seconds

    void awake() override;
    void update() override;

private:
    // What the stores have to say now: what has not been shown yet is shown next.
    std::vector<std::string> notices() const;

    std::vector<std::string> said_;     // in this run
    std::vector<std::string> showing_;  // on the plate now
    float hideAt_ = 0;
};

}  // namespace ilavi
