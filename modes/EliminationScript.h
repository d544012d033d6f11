// The elimination mode: the player finds all 81 provinces, one target after another, against a
// running chronometer, by name (mode 1) or by plate code (mode 2). A found province is coloured
// and taken out of play; a wrong answer flashes the chosen one, draws a new target and costs
// five seconds; a target may be skipped for free. After the 81st the end button shows the time,
// the wrong answers, the personal best and the mode's leaderboard. A row of the scored modes
// that names a region makes it the region tour: that region's provinces alone, the others
// dimmed and out of play (a tap on one is no answer), and the view framed on the region.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Math.h"
#include "rules/MissHistory.h"
#include "shell/ModeBehaviour.h"

namespace ilavi {

class GameObject;
class ChronometerScript;
class ProvinceRing;
struct Region;
struct ScoredMode;

class EliminationScript : public ModeBehaviour {
private:
    int selectedCityNo = -1;            // cityNo of the selected shape, -1 for none
    std::vector<std::string> cityList;  // targets still to be found
    std::string currentCity;
    // Where in cityList the current target was drawn; kept from one game to the next.
    int currentCityNo = 0;

public:
    ChronometerScript* chronometer = nullptr;

private:
    int remain = 0;
    int wrongCount = 0;
    float startTime = 0;  // when the selection was made: the grey fade starts there

public:
    Color eliminatedCityColor;
    Color outOfTourColor;  // a province outside the region a tour keeps to
    GameObject* panelInGame = nullptr;  // carries a CanvasGroup
    GameObject* panelEndGame = nullptr;
    GameObject* panelParent = nullptr;
    GameObject* cityText = nullptr;
    GameObject* remainText = nullptr;
    GameObject* endText = nullptr;
    GameObject* endSubtitle = nullptr;  // under the end panel's heading: what was found
    // The part of the screen the bands leave to the map, where a tour frames its region.
    GameObject* mapArea = nullptr;
    float framingSeconds = 0.5f;  // the glide from the whole map to the region
    GameObject* timePenaltyText = nullptr;  // carries an Animator with the state "timePenaltyAnim"
    GameObject* okButton = nullptr;
    GameObject* skipButton = nullptr;
    GameObject* endGameButton = nullptr;
    GameObject* backButton = nullptr;
    GameObject* zoomInButton = nullptr;
    GameObject* zoomOutButton = nullptr;
    GameObject* scrollPanel = nullptr;  // the end panel's leaderboard row template
    GameObject* loadingText = nullptr;
    AnimatorControllerPtr trueAnim;  // played by the copy of a found province
    ProvinceRing* foundRing = nullptr;  // shows where a found province lies when it is small
    // The running game's title: the key stem of its best time and its leaderboard category.
    std::string modeTitle;

private:
    bool timerStateBecforePausing = false;

public:
    // Named messages.
    void startGame() override;
    void cityClicked(int cityNo) override;
    void continueGame() override;
    void exitMode() override;

    // Buttons.
    void okButtonPressed();
    void skipButtonPressed();
    // Shown once all 81 are found: summary, best time, upload and leaderboard.
    void endGameButtonPressed();
    // The back button and the back key: pauses the game behind the pause panel; once the game is
    // over (its end panel shows) there is nothing to pause, and it goes back to the menu. The
    // game out of sight (Input::covered) pauses it in the same way.
    void returnMenuButtonPressed();

    void awake() override;
    void update() override;

protected:
    std::string shareTitle() const override { return modeTitle; }

private:
    // Clock stopped, the map and the in-game panel put away behind the pause panel.
    void showPausePanel();
    void resetMode();
    void getRandomCity();
    void pauseGame();
    bool isCityMatching(const std::string& cityName, int cityNo);
    // The scored mode being played; null for a mode number that is none.
    const ScoredMode* playing() const;
    // What the running mode asks (by name for a mode number that is none).
    const AskTrait& asks() const;
    // The region the running mode keeps to; null for the whole country.
    const Region* region() const;
    void addCities();
    // A tour's provinces in play, the others dimmed, and the view gliding to the region.
    void focusOnRegion(const Region& region);
    void playSound(bool correct);
    void copyFoundCity(GameObject& shape);
    // Every target answered this game, for the history; a skipped one was never answered.
    std::vector<Answer> answers_;
};

}  // namespace ilavi
