// The leaderboard screen: the fastest 100 records of one category, a refresh, and a choice
// among the scored modes' categories.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "scoreboard/LeaderboardOrder.h"

namespace ilavi {

struct ScoredMode;

class GameObject;

class ScoreboardScript : public Behaviour {
public:
    std::string currentCategory;        // the mode title whose records are shown
    LeaderboardOrder currentOrder = LeaderboardOrder::ByTime;  // how its rows are ranked
    GameObject* scrollPanel = nullptr;  // the list's row template
    GameObject* buttonPanel = nullptr;  // holds a button per category
    GameObject* categoryButton = nullptr;  // names the category in the label of its child 0
    GameObject* loadingText = nullptr;

    // The first time the screen shows: the first find-mode category.
    void awake() override;
    // Every time the screen shows, the list is read anew: the player may have played since.
    void onEnable() override;

    // Throws away every leaderboard row and asks for the current category again.
    void BtnRefresh();
    // The screen's back: closes the open category chooser, else the screen.
    void BtnBack();

    // Shows one scored mode's category: a daily mode's today's, score first.
    void chooseMode(const ScoredMode& mode);

private:
    void choose(const std::string& title, std::string_view label);
};

}  // namespace ilavi
