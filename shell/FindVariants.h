// The scored variants of the find mode as one table: what each asks, how hard it is, how many
// rounds it has, its title, and where the menu and the leaderboard show it. Find mode n is row
// n - 1, so a new variant is a new row (and its two record label fields on UIManager).
#pragma once

#include <string_view>
#include <vector>

#include "rules/FindAsks.h"

namespace ilavi {

class GameObject;
class UIManager;

struct FindVariant {
    std::string_view title;  // the mode title: stems the record keys, names the cloud category
    std::string_view leaderboardLabel;   // the category as the leaderboard's chooser writes it
    std::string_view leaderboardButton;  // the chooser's button for it, named for its Btn* handler
    FindAsks asks;
    Difficulty difficulty;
    int rounds;
    // The menu's best score and best time labels: the fields, and the objects' names.
    GameObject* UIManager::*scoreLabel;
    GameObject* UIManager::*timeLabel;
    std::string_view scoreLabelName;
    std::string_view timeLabelName;
};

const std::vector<FindVariant>& findVariants();
// The row of find mode gameMode; null for a number that is none.
const FindVariant* findVariant(int gameMode);

}  // namespace ilavi
