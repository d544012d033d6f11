// Practice: a game of find rounds (FindRound) by name, untimed, its targets drawn from the
// player's history (PracticeWeights), with no record and no leaderboard; its end shows what
// the round went like and keeps its answers in the history.
#pragma once

#include <vector>

#include "modes/FindRound.h"

namespace ilavi {

class PracticeScript : public FindRound {
public:
    static constexpr int kRounds = 10;
    // The name its games are counted under in the game log.
    static constexpr const char* kLogName = "Alıştırma";

    GameObject* practiceEndText = nullptr;
    // The provinces' areas in km², in plate order, that order a fresh player's first targets.
    std::vector<double> provinceAreas;

    // The summary, and the round's answers into the history in one commit.
    void endGameButtonPressed() override;

protected:
    const AskTrait& asks() const override;
    int rounds() const override { return kRounds; }
    void addTargets() override;
    // No clock runs: a pause must find nothing to resume.
    void startClocks() override;
};

}  // namespace ilavi
