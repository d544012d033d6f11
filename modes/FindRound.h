// A game of find rounds on the find screen, shared by the scored find variants
// (SelectionScript) and practice (PracticeScript): round after round the player finds one
// province, named by what the game asks. A tap selects a province, a second tap on it or the
// OK button judges it; a right answer scores and ends the round, a wrong one is told (and costs
// what the game says); the show button reveals the answer. What differs between the games (the
// targets, the clocks, the end) are the hooks below.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "rules/MissHistory.h"
#include "shell/ModeBehaviour.h"

namespace ilavi {

class GameObject;
class Animator;
class TimerScript;
class ChronometerScript;
class ProvinceRing;
struct AskTrait;

// The find screen's widgets, which every game on it shares (the scene builds them once).
struct FindRoundWidgets {
    GameObject* panelInGame = nullptr;  // carries a CanvasGroup
    GameObject* panelEndGame = nullptr;
    GameObject* cityText = nullptr;
    GameObject* pointText = nullptr;
    GameObject* evaluationText = nullptr;
    GameObject* okButton = nullptr;
    GameObject* nextButton = nullptr;
    GameObject* showButton = nullptr;
    GameObject* endGameButton = nullptr;
    GameObject* backButton = nullptr;
    GameObject* zoomInButton = nullptr;
    GameObject* zoomOutButton = nullptr;
    GameObject* showSelectedText = nullptr;
    Animator* wrongAnim = nullptr;  // plays "wrongAnimation" on a wrong answer
    ProvinceRing* revealRing = nullptr;  // shows where a revealed answer lies when it is small
    // The part of the screen the bands leave to the map: a revealed answer out of sight there
    // (off the screen, or under the interface) is brought into it.
    GameObject* revealArea = nullptr;
    float revealGlideSeconds = 0.3f;
    TimerScript* timerBar = nullptr;
    ChronometerScript* chronometer = nullptr;
    GameObject* timerTrack = nullptr;  // the countdown's track, hidden in an untimed game
    GameObject* panelPracticeEnd = nullptr;
};

class FindRound : public ModeBehaviour, public FindRoundWidgets {
public:
    int selectedCityNo = 0;  // cityNo of the selected shape, -1 for none
    bool isAnyCitySelected = false;
    std::vector<std::string> cityList;  // the targets not yet asked this game
    std::string currentCity;
    int score = 0;
    int round = 0;
    int maxRound = 0;
    std::string couldntFounds;  // revealed targets, each followed by ", "
    float startTime = 0;        // when the selection was made: the grey fade starts there
    GameObject* panelParent = nullptr;
    bool timerStateBecforePausing = false;

    // Takes the widgets of the screen another game on it was given.
    void shareScreenOf(const FindRoundWidgets& screen) { static_cast<FindRoundWidgets&>(*this) = screen; }

    // Named messages.
    void startGame() override;
    void cityClicked(int cityNo) override;
    void timeIsUp() override;
    void continueGame() override;
    void exitMode() override;

    // Buttons.
    void okButtonPressed();
    void showButtonPressed();
    void nextButtonPressed();
    // The end button, shown after the last round: closes the game.
    virtual void endGameButtonPressed() = 0;
    // The back button and the back key: pauses the game behind the pause panel; once the game is
    // over (its end panel shows) there is nothing to pause, and it goes back to the menu.
    void returnMenuButtonPressed();
    void pauseGame();

    void resetMode();
    // The round is over: clocks stopped, the next (or end) button shown.
    void endTour();
    // The verdict: mode 1 right (green), 2 wrong (red, with the shake), else neutral (yellow).
    void setEvaluationText(const std::string& s, int mode);
    void getRandomCity();
    bool isCityMatching(const std::string& cityName, int cityNo);

    void awake() override;
    void update() override;

protected:
    // What the game asks: names, plate codes or another row of the ask table.
    virtual const AskTrait& asks() const = 0;
    virtual int rounds() const = 0;
    virtual void addTargets() = 0;
    // The clocks at the start of the game, after a wrong answer and at the next round.
    virtual void startClocks() = 0;
    virtual void wrongAnswerCost() {}
    virtual void nextRoundClocks() {}
    // The game out of sight (Input::covered) while it is on.
    virtual void whenCovered() {}
    // Which of the `count` targets left the next round asks: by default one at random.
    virtual int nextTarget(int count);
    // The last round has just ended (answered or shown): the game's result is what it is now.
    virtual void lastRoundEnded() {}

    // Clocks stopped, the map and the in-game panel put away behind the pause panel.
    void showPausePanel();
    // The end panel (of a game or of a practice) shows.
    bool isOver() const;
    void writePointText();
    // The map and its camera put away for the end panel.
    void putMapAway();

    // The targets of this game so far, as they ended: its share of the history.
    std::vector<Answer> answers_;

private:
    void bringIntoView(int cityNo);
    void playSound(bool correct);
    // Whether the pause panel is up: a second back key then must not overwrite the clocks'
    // state from before the pause.
    bool isPaused = false;
    int wrongTaps_ = 0;  // on the current target
};

}  // namespace ilavi
