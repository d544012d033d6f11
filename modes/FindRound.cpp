/*
 * Runs a find game round by round on the shared screen. startGame clears the last game, has
 * addTargets fill cityList and draws the first target; taps then come in through cityClicked, and
 * okButtonPressed judges the selected province. A right answer, a reveal and a time-out all lead
 * to endTour, which stops the clocks and locks the map until nextButtonPressed draws again or,
 * after the last round, the end button takes over. selectedCityNo outlives the verdict, so that a
 * later step can give the coloured province its normal colour back.
 */
#include "modes/FindRound.h"

#include <algorithm>

#include "map/PanZoom.h"
#include "map/cityScript.h"
#include "modes/ChronometerScript.h"
#include "modes/ModeSupport.h"
#include "modes/ProvinceRing.h"
#include "modes/TimerScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"
#include "platform/system/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/AskTrait.h"
#include "rules/Catalogue.h"
#include "shell/BackgroundScript.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

using namespace modes;

namespace {

bool isOn(const Toggle* toggle) { return toggle && toggle->isOn(); }

}  // namespace

void FindRound::awake() { panelParent = panelInGame ? panelInGame->parent() : nullptr; }

void FindRound::update() {
    const Input& in = scene().input();
    if (in.backKey())
        returnMenuButtonPressed();
    else if (in.covered() && !isOver())
        whenCovered();
    // Both tests are needed: after a right answer or a reveal selectedCityNo still names the
    // coloured province, and without the flag the fade below would paint over its green or yellow.
    bool pending = selectedCityNo >= 0 && isAnyCitySelected;
    widget::setButtonInteractable(okButton, pending);
    if (pending) {
        GameManager* gm = GameManager::instance;
        // With a colorChangeSpeed of 2 the shape is halfway to grey after 0.25 seconds and stays
        // fully grey from 0.5 seconds on.
        float t = std::clamp((scene().time().time() - startTime) * gm->colorChangeSpeed, 0.0f, 1.0f);
        setShapeColor(selectedCityNo, lerp(gm->firstColor, colors::grey, t));
    }
}

void FindRound::startGame() {
    GameManager* gm = GameManager::instance;
    UIManager* ui = UIManager::instance;
    if (gm->backgroundScript) show(gm->backgroundScript->outline, false);
    show(zoomInButton, gm->isZoomButtonsActive);
    show(zoomOutButton, gm->isZoomButtonsActive);
    show(showSelectedText, isOn(ui->settingsShowSelectedToggle));
    // Must run before selectedCityNo becomes -1, as it uses the old value to restore that
    // province's colour. It also switches the map and its panning off, so both are switched on
    // again below.
    resetMode();
    panelInGame->setActive(true);
    show(panelEndGame, false);
    setGroup(panelInGame, 1, true);
    cityList.clear();
    show(ui->panelMenu, false);
    show(panelInGame->parent(), true);
    selectedCityNo = -1;
    score = 0;
    round = 1;
    couldntFounds = "";
    isPaused = false;
    setPanAndZoom(scene(), true);
    gm->map->setActive(true);
    gm->isMapClickable = true;
    maxRound = rounds();
    answers_.clear();
    show(panelPracticeEnd, false);
    startClocks();
    writePointText();
    // The list was emptied above and each round takes one entry out, so this has to add at least
    // maxRound targets; getRandomCity needs a list that is not empty.
    addTargets();
    getRandomCity();
}

// Brings the widgets, camera and clock bar back to how a round begins, but leaves the map hidden.
// The score, the targets and selectedCityNo are not touched here; startGame sets them anew.
void FindRound::resetMode() {
    sharedResult.reset();
    if (selectedCityNo >= 0) setShapeColor(selectedCityNo, GameManager::instance->firstColor);
    show(endGameButton, false);
    show(nextButton, false);
    show(showButton, true);
    show(okButton, true);
    setEvaluationText("", 3);
    show(cityText, true);
    setPanAndZoom(scene(), false);
    if (PanZoom* pz = panZoom(scene())) pz->setCameraToStartState();
    GameManager::instance->map->setActive(false);
    timerBar->resetTimer();
    if (revealRing) revealRing->hide();
}

void FindRound::cityClicked(int cityNo) {
    // A tap either judges the selection at once, through the same path as the OK button, or raises
    // the flag that lets update enable that button and start the fade.
    switch (pickProvince(scene(), cityNo, selectedCityNo, startTime, {okButton, showButton, backButton})) {
        case Pick::Confirm: okButtonPressed(); break;
        case Pick::Selected: isAnyCitySelected = true; break;
        case Pick::Ignored: break;
    }
}

void FindRound::okButtonPressed() {
    // Cleared before the verdict, so that update stops fading the shape and the colour set below
    // stays.
    isAnyCitySelected = false;
    GameObject* chosen = shape(selectedCityNo);
    auto* city = chosen ? chosen->getComponent<cityScript>() : nullptr;
    if (!city) return;  // nothing selected: the OK button is disabled then
    // isCityMatching counts provinces from 1 while selectedCityNo counts from 0: shape 33 is
    // passed as 34 and turned back into 33 there.
    bool right = isCityMatching(city->cityName, selectedCityNo + 1);
    if (right) {
        // Recorded before endTour, because lastRoundEnded may read the answers. Wrong taps on this
        // target go with it: two misses and then a hit give one entry with a count of 2.
        answers_.push_back({selectedCityNo, false, wrongTaps_});
        setShapeColor(selectedCityNo, colors::green);
        // Counted before the round ends: the end of the last round takes the game's result.
        score = score + 1;
        endTour();
        writePointText();
        setEvaluationText("Doğru", 1);
    } else {
        city->startSequence(city->wrongChoiceAnim());
        ++wrongTaps_;
        wrongAnswerCost();
        setEvaluationText("Yanlış", 2);
        widget::setText(showSelectedText,
                        "Seçiminiz: " + city->cityName + " (" + catalogue::plateCode(selectedCityNo + 1) + ")");
        // The round goes on with nothing selected, so the next tap starts a new selection. After a
        // right answer the number is kept instead, for nextButtonPressed to clear the green.
        selectedCityNo = -1;
    }
    playSound(right);
}

void FindRound::playSound(bool correct) {
    if (!isOn(UIManager::instance->settingsSoundsOnToggle)) return;
    GameManager* gm = GameManager::instance;
    if (auto* source = gm->gameObject().getComponent<AudioSource>()) {
        source->clip = correct ? gm->correctSound : gm->wrongSound;
        source->play();
    }
}

// Gives the round up: the answer is coloured, ringed and brought into view, then the round ends
// without a point. timeIsUp takes this path too.
void FindRound::showButtonPressed() {
    isAnyCitySelected = false;
    couldntFounds = couldntFounds + currentCity + ", ";
    GameManager* gm = GameManager::instance;
    // A province selected but not judged may be partly grey, and it need not be the answer, so it
    // gets its colour back first.
    if (selectedCityNo >= 0) setShapeColor(selectedCityNo, gm->firstColor);
    for (int i = 0; i < gm->map->childCount(); ++i) {
        auto* city = gm->map->child(i)->getComponent<cityScript>();
        if (!city) continue;
        // The match is made on the shape's cityNo, but the child index i is what gets coloured,
        // recorded and ringed. The map's children must therefore stay in province order.
        if (!isMatching(asks(), currentCity, city->cityNo)) continue;
        answers_.push_back({i, true, wrongTaps_});
        setShapeColor(i, colors::yellow);
        // Makes the revealed province the selected one, so that nextButtonPressed clears its
        // yellow and timeIsUp can look up its name.
        selectedCityNo = i;
        if (revealRing) revealRing->ringAround(i);
        bringIntoView(i);
        setEvaluationText(asks().targetIsCode ? currentCity + "(" + city->cityName + "):" : currentCity + ":", 3);
        // Stops at the first match, so a revealed target adds a single entry to the history.
        break;
    }
    endTour();
}

// Moves the map only if the middle of the province is off the screen or under the interface; a
// province already in plain view leaves the player's view as it is. Without an event system, being
// on the screen is enough.
void FindRound::bringIntoView(int cityNo) {
    Camera* cam = scene().mainCamera();
    auto* hit = GameManager::instance->map->child(cityNo)->getComponent<HitShape>();
    PanZoom* pz = cam ? cam->gameObject().getComponent<PanZoom>() : nullptr;
    if (!hit || !pz || !revealArea) return;
    const Rect bounds = hit->worldBounds();
    const Vec2 at = cam->worldToScreenPoint(bounds.center());
    const bool onScreen = at.x >= 0 && at.y >= 0 && at.x <= static_cast<float>(scene().screenWidth()) &&
                          at.y <= static_cast<float>(scene().screenHeight());
    const EventSystem* events = EventSystem::of(scene());
    if (onScreen && !(events && events->isPointerOverUi(at))) return;
    pz->bringIntoView(bounds, uiScreenRect(*revealArea), revealGlideSeconds);
}

void FindRound::timeIsUp() {
    // Comes first because it sets selectedCityNo, which is read below, and writes its own text,
    // which the time-out message then replaces.
    showButtonPressed();
    // A plate alone tells the player nothing: the time-out names the province it belongs to.
    std::string answer = currentCity;
    if (asks().targetIsCode && selectedCityNo >= 0)
        if (auto* city = GameManager::instance->map->child(selectedCityNo)->getComponent<cityScript>())
            answer += " (" + city->cityName + ")";
    setEvaluationText("Süre Doldu\n" + answer + ":", 3);
}

// Common end of a round, however it was decided. The map is locked so that a late tap cannot
// select anything while the result shows; nextButtonPressed unlocks it.
void FindRound::endTour() {
    GameManager::instance->isMapClickable = false;
    show(nextButton, true);
    show(showButton, false);
    show(okButton, false);
    show(cityText, false);
    chronometer->pauseChronometer();
    timerBar->pauseTimer();
    widget::setText(showSelectedText, "");
    // round is raised only by nextButtonPressed, so in a game of 10 this holds when the tenth
    // round ends. The hook runs last, with the clocks already stopped.
    if (round == maxRound) {
        show(nextButton, false);
        show(endGameButton, true);
        lastRoundEnded();
    }
}

void FindRound::nextButtonPressed() {
    // Clears the green or yellow left by the last round; this has to happen before selectedCityNo
    // is set to -1 below.
    if (selectedCityNo >= 0) setShapeColor(selectedCityNo, GameManager::instance->firstColor);
    if (revealRing) revealRing->hide();
    show(nextButton, false);
    show(showButton, true);
    show(okButton, true);
    show(cityText, true);
    getRandomCity();
    nextRoundClocks();
    round = round + 1;
    writePointText();
    setEvaluationText("", 3);
    selectedCityNo = -1;
    GameManager::instance->isMapClickable = true;
}

// The shake animator is enabled only for a wrong answer, and any other text switches it off again.
void FindRound::setEvaluationText(const std::string& s, int mode) {
    if (mode == 1) {
        widget::setTextColor(evaluationText, colors::green);
        if (wrongAnim) wrongAnim->setEnabled(false);
    } else if (mode == 2) {
        widget::setTextColor(evaluationText, colors::red);
        if (wrongAnim) {
            wrongAnim->setEnabled(true);
            wrongAnim->play("wrongAnimation");
        }
    } else {
        widget::setTextColor(evaluationText, colors::yellow);
        if (wrongAnim) wrongAnim->setEnabled(false);
    }
    widget::setText(evaluationText, s);
}

bool FindRound::isOver() const {
    return panelEndGame->activeSelf() || (panelPracticeEnd && panelPracticeEnd->activeSelf());
}

void FindRound::returnMenuButtonPressed() {
    // A finished game has nothing to pause or to continue: back goes to the menu.
    if (isOver()) {
        UIManager::instance->returnMenuButtonPressed();
        return;
    }
    showPausePanel();
}

void FindRound::showPausePanel() {
    if (isPaused) return;
    isPaused = true;
    pauseGame();
    setPanAndZoom(scene(), false);
    GameManager::instance->map->setActive(false);
    setGroup(panelInGame, 0, false);
    show(UIManager::instance->panelPause, true);
}

void FindRound::pauseGame() {
    // Read before the clocks are stopped, or it would always be false. The chronometer's state
    // stands for both clocks.
    timerStateBecforePausing = chronometer->isPlaying();
    timerBar->pauseTimer();
    chronometer->pauseChronometer();
}

void FindRound::continueGame() {
    // If the pause came after a round had ended, the clocks were already stopped and stay so until
    // the next round.
    if (timerStateBecforePausing) {
        timerBar->startTimer();
        chronometer->playChronometer();
    }
    setPanAndZoom(scene(), true);
    GameManager::instance->map->setActive(true);
    setGroup(panelInGame, 1, true);
    show(UIManager::instance->panelPause, false);
    isPaused = false;
}

void FindRound::exitMode() {
    // Leaves the map hidden and its panning off, as the menu needs neither.
    resetMode();
    // The screen is shared: the next game on it, of whichever mode, must not open on this end.
    show(panelEndGame, false);
    show(panelPracticeEnd, false);
    show(panelParent, false);
    gameObject().setActive(false);
    isPaused = false;
}

void FindRound::putMapAway() {
    setPanAndZoom(scene(), false);
    GameManager::instance->map->setActive(false);
}

// The result is used as an index into cityList, so an override must return a value from 0 to count
// - 1. Without a Random service the targets come in list order.
int FindRound::nextTarget(int count) {
    Random* random = scene().service<Random>();
    return random ? random->range(0, count) : 0;
}

void FindRound::getRandomCity() {
    int count = static_cast<int>(cityList.size());
    int index = nextTarget(count);
    currentCity = cityList[static_cast<std::size_t>(index)];
    wrongTaps_ = 0;
    widget::setText(cityText, std::string(asks().prompt) + currentCity);
    // Taking the target out keeps the same entry from being asked twice in one game.
    cityList.erase(cityList.begin() + index);
}

bool FindRound::isCityMatching(const std::string& cityName, int cityNo) {
    (void)cityName;  // the shape's name is its province's; the table judges by its number
    return isMatching(asks(), currentCity, cityNo - 1);
}

// Shows the score above the round, such as "Puan: 3" over "4/10"; callers change score or round
// first.
void FindRound::writePointText() {
    widget::setText(pointText,
                    "Puan: " + std::to_string(score) + "\n" + std::to_string(round) + "/" + std::to_string(maxRound));
}

}  // namespace ilavi
