// The find mode: round after round the player finds one province, named by its name or by its
// plate code, against the countdown bar; the whole game runs against the chronometer. A tap
// selects a province, a second tap on it or the OK button judges it; a right answer scores and
// ends the round, a wrong one costs time; the show button (or the end of the time) reveals the
// answer. The running variant's row of the scored modes gives its rounds, targets and difficulty.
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

class SelectionScript : public ModeBehaviour {
public:
    // Practice, the find mode number after the scored variants: rounds by name, untimed, drawn
    // from the player's history (PracticeWeights), with no record and no leaderboard.
    static int practiceMode();
    static constexpr int kPracticeRounds = 10;

    int selectedCityNo = 0;  // cityNo of the selected shape, -1 for none
    bool isAnyCitySelected = false;
    std::vector<std::string> cityList;  // the targets not yet asked this game
    std::string currentCity;
    // A round's allowance and the cost of a wrong answer per difficulty, in seconds (the scene
    // sets them; the mode never writes them).
    float easyModeMaxTime = 0;
    float mediumModeMaxTime = 0;
    float hardModeMaxTime = 0;
    float easyModeTimePenalty = 0;
    float mediumModeTimePenalty = 0;
    float hardModeTimePenalty = 0;
    float timePenaltyAmount = 0;  // the running game's penalty
    TimerScript* timerBar = nullptr;
    ChronometerScript* chronometer = nullptr;
    int score = 0;
    int round = 0;
    int maxRound = 0;
    std::string couldntFounds;  // revealed targets, each followed by ", "
    float startTime = 0;        // when the selection was made: the grey fade starts there
    GameObject* panelInGame = nullptr;  // carries a CanvasGroup
    GameObject* panelEndGame = nullptr;
    GameObject* panelParent = nullptr;
    GameObject* cityText = nullptr;
    GameObject* pointText = nullptr;
    GameObject* evaluationText = nullptr;
    GameObject* endText = nullptr;
    GameObject* okButton = nullptr;
    GameObject* nextButton = nullptr;
    GameObject* showButton = nullptr;
    GameObject* endGameButton = nullptr;
    GameObject* backButton = nullptr;
    GameObject* zoomInButton = nullptr;
    GameObject* zoomOutButton = nullptr;
    GameObject* showSelectedText = nullptr;
    GameObject* scrollPanel = nullptr;
    GameObject* loadingText = nullptr;
    Animator* wrongAnim = nullptr;  // plays "wrongAnimation" on a wrong answer
    ProvinceRing* revealRing = nullptr;  // shows where a revealed answer lies when it is small
    // The part of the screen the bands leave to the map: a revealed answer out of sight there
    // (off the screen, or under the interface) is brought into it.
    GameObject* revealArea = nullptr;
    float revealGlideSeconds = 0.3f;
    std::string modeTitle;
    bool timerStateBecforePausing = false;
    // Practice: the countdown's track (hidden then), its own end panel and summary label, and
    // the provinces' areas in km², in plate order, that order a fresh player's first targets.
    GameObject* timerTrack = nullptr;
    GameObject* panelPracticeEnd = nullptr;
    GameObject* practiceEndText = nullptr;
    std::vector<double> provinceAreas;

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
    // The end button, shown after the last round: closes the game (summary, records and
    // leaderboard on the end screen).
    void endGameButtonPressed();
    // The back button and the back key: pauses the game behind the pause panel; once the game is
    // over (its end panel shows) there is nothing to pause, and it goes back to the menu. The
    // game out of sight (Input::covered) pauses a timed game in the same way.
    void returnMenuButtonPressed();
    void pauseGame();

    void resetMode();
    // The round is over: clocks stopped, the next (or end) button shown.
    void endTour();
    // The verdict: mode 1 right (green), 2 wrong (red, with the shake), else neutral (yellow).
    void setEvaluationText(const std::string& s, int mode);

    // The catalogue's operations for this mode.
    void addCities(int gameMode);
    void getRandomCity();
    bool isCityMatching(const std::string& cityName, int cityNo);

    void awake() override;
    void update() override;

private:
    void bringIntoView(int cityNo);
    // What the running game asks: names, plate codes or another row of the ask table.
    const AskTrait& asks() const;
    bool isPractice() const;
    void addPracticeTargets();
    // A practice round's end: its summary, and its answers into the history in one commit.
    void endPractice();
    void setShapeColor(int cityNo, Color color);
    void writePointText();
    void playSound(bool correct);
    // The end panel (of a game or of a practice) shows.
    bool isOver() const;
    // Clocks stopped, the map and the in-game panel put away behind the pause panel.
    void showPausePanel();
    // Whether the pause panel is up: a second back key then must not overwrite the clocks'
    // state from before the pause.
    bool isPaused = false;
    // The targets of this game so far, as they ended: its share of the history.
    std::vector<Answer> answers_;
    int wrongTaps_ = 0;  // on the current target
};

}  // namespace ilavi
