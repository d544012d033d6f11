// The find mode's scored variants: a game of find rounds (FindRound) against the countdown bar,
// a wrong answer costing time, the whole game against the chronometer, and at its end the
// summary, the record and the leaderboard. The running variant's row of the scored modes gives
// its rounds, targets and difficulty.
#pragma once

#include <string>

#include "modes/FindRound.h"
#include "scoreboard/LeaderboardOrder.h"

namespace ilavi {

struct ScoredMode;

class SelectionScript : public FindRound {
public:
    // A round's allowance and the cost of a wrong answer per difficulty, in seconds (the scene
    // sets them; the mode never writes them).
    float easyModeMaxTime = 0;
    float mediumModeMaxTime = 0;
    float hardModeMaxTime = 0;
    float easyModeTimePenalty = 0;
    float mediumModeTimePenalty = 0;
    float hardModeTimePenalty = 0;
    float timePenaltyAmount = 0;  // the running game's penalty
    GameObject* endText = nullptr;
    GameObject* scrollPanel = nullptr;
    GameObject* loadingText = nullptr;
    std::string modeTitle;

    void startGame() override;
    void exitMode() override;
    // Closes the game: summary, record and leaderboard on the end screen.
    void endGameButtonPressed() override;

protected:
    std::string shareTitle() const override { return modeTitle; }
    // The row of the scored modes this game plays: the find variant the menu started.
    virtual const ScoredMode* playing() const;
    // The game's time code, as the chronometer stopped at the end of its last round.
    long long playedTime() const;
    // The end panel's summary (score, time, the targets not found), closing the list of those.
    std::string summary(long long timeCode);
    // The map put away, the summary and the category's leaderboard on the end panel.
    void showEndPanel(const std::string& text, LeaderboardOrder order);

    const AskTrait& asks() const override;
    int rounds() const override;
    void addTargets() override;
    void startClocks() override;
    void wrongAnswerCost() override;
    void nextRoundClocks() override;
    // The clock must not run while the player cannot see the game.
    void whenCovered() override { showPausePanel(); }
};

}  // namespace ilavi
