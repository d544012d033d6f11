/*
 * Runs a game against the clock in which targets are struck off a list until none is left.
 * startGame fills cityList and getRandomCity draws the question from it; a tap goes through
 * pickProvince, and okButtonPressed judges the choice, erasing a found target or adding a time
 * penalty. currentCityNo is a position in cityList, while selectedCityNo is a map index, -1 for no
 * choice. The last find stops the chronometer, whose parts endGameButtonPressed then records.
 * resetMode runs at both ends of a game, as it puts the shared map back.
 */
#include "modes/EliminationScript.h"

#include <algorithm>

#include "map/PanZoom.h"
#include "map/RegionFocus.h"
#include "map/cityScript.h"
#include "modes/ChronometerScript.h"
#include "modes/ModeSupport.h"
#include "modes/RecordBook.h"
#include "modes/ProvinceRing.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/system/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/Catalogue.h"
#include "rules/RecordTime.h"
#include "rules/Regions.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/BackgroundScript.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

using namespace modes;

namespace {

constexpr float kWrongPenalty = 5;  // seconds on the chronometer for each wrong answer
constexpr int kLeaderboardRows = 25;

}  // namespace

void EliminationScript::awake() { panelParent = panelInGame ? panelInGame->parent() : nullptr; }

void EliminationScript::update() {
    const Input& in = scene().input();
    if (in.backKey())
        returnMenuButtonPressed();
    else if (in.covered() && !panelEndGame->activeSelf())
        showPausePanel();  // the clock must not run while the player cannot see the game
    GameManager* gm = GameManager::instance;
    widget::setButtonInteractable(okButton, selectedCityNo >= 0);
    if (selectedCityNo >= 0) {
        // The chosen shape fades from its base colour to grey, and the clamp holds it there. With
        // a colorChangeSpeed of 2 the fade is complete 0.5 after startTime.
        float t = std::clamp((scene().time().time() - startTime) * gm->colorChangeSpeed, 0.0f, 1.0f);
        setShapeColor(selectedCityNo, lerp(gm->firstColor, colors::grey, t));
    }
}

// Undoes what a game does to the shapes: found colours, the region's dimming and the blocked taps.
// It leaves the map hidden and panning off, so startGame has to turn both on again afterwards.
void EliminationScript::resetMode() {
    GameManager* gm = GameManager::instance;
    sharedResult.reset();
    for (int i = 0; i < gm->map->childCount(); ++i) {
        setShapeColor(i, gm->firstColor);
        if (auto* city = shape(i)->getComponent<cityScript>()) city->isCityClickable = true;
    }
    show(endGameButton, false);
    show(skipButton, true);
    show(okButton, true);
    show(cityText, true);
    setPanAndZoom(scene(), false);
    if (PanZoom* pz = panZoom(scene())) pz->setCameraToStartState();
    gm->map->setActive(false);
    if (foundRing) foundRing->hide();
}

void EliminationScript::startGame() {
    GameManager* gm = GameManager::instance;
    UIManager* ui = UIManager::instance;
    resetMode();
    if (const ScoredMode* mode = playing()) modeTitle = mode->title;
    gm->map->setActive(true);
    gm->isMapClickable = true;
    setPanAndZoom(scene(), true);
    if (gm->backgroundScript) show(gm->backgroundScript->outline, false);
    show(zoomInButton, gm->isZoomButtonsActive);
    show(zoomOutButton, gm->isZoomButtonsActive);
    show(panelInGame, true);
    show(panelEndGame, false);
    // showPausePanel sets this group to 0 and exitMode does not bring it back, so a new game must.
    setGroup(panelInGame, 1, true);
    show(ui->panelMenu, false);
    show(panelInGame->parent(), true);
    selectedCityNo = -1;
    wrongCount = 0;
    answers_.clear();
    chronometer->startChronometer();
    cityList.clear();
    addCities();
    // Needs the filled list. Drawing takes nothing out of it, so the count below still includes
    // the first question.
    getRandomCity();
    remain = static_cast<int>(cityList.size());
    widget::setText(remainText, "Kalan: " + std::to_string(remain));
    // Comes after resetMode, which would otherwise wipe the dimming and make the outside provinces
    // clickable again.
    if (const Region* r = region()) focusOnRegion(*r);
}

const ScoredMode* EliminationScript::playing() const {
    const GameManager* gm = GameManager::instance;
    return gm->scoredMode(2, gm->gameMode);
}

// The entries are the target texts of the mode's trait, not province names as such; getRandomCity
// shows them as they are after the prompt.
void EliminationScript::addCities() {
    const ScoredMode* mode = playing();
    if (!mode) return;
    if (const Region* r = region()) {
        for (int cityNo : cityNosOf(*r)) cityList.push_back(mode->asks->targetOf(cityNo));
    } else {
        mode->asks->addAllTargets(cityList);
    }
}

// Null for a mode without a region; addCities and the end text then take the whole country.
const Region* EliminationScript::region() const {
    const ScoredMode* mode = playing();
    return mode && !mode->region.empty() ? regionNamed(mode->region) : nullptr;
}

void EliminationScript::focusOnRegion(const Region& r) {
    GameObject& map = *GameManager::instance->map;
    const std::vector<int> inPlay = cityNosOf(r);
    dimOutside(map, inPlay, outOfTourColor);
    PanZoom* pz = panZoom(scene());
    if (!pz || !mapArea) return;
    // When no view can hold the region, the camera stays at the whole map that resetMode set; the
    // dimming holds either way.
    if (auto view = pz->viewFitting(boundsOf(map, inPlay), uiScreenRect(*mapArea))) pz->glideTo(*view, framingSeconds);
}

const AskTrait& EliminationScript::asks() const {
    const ScoredMode* mode = playing();
    // The fallback keeps the prompt and the matching working when no mode is found.
    return mode ? *mode->asks : askTrait(FindAsks::CityName);
}

// Avoids asking from the same position twice running: with three entries and currentCityNo 1, it
// redraws until the index is 0 or 2. A single entry is exempt, or the loop would not end. An empty
// list leaves the question unchanged.
void EliminationScript::getRandomCity() {
    if (cityList.empty()) return;
    Random* random = scene().service<Random>();
    int count = static_cast<int>(cityList.size());
    auto draw = [&] { return random ? random->range(0, count) : 0; };
    int index = draw();
    while (index == currentCityNo && count > 1) index = draw();
    currentCityNo = index;
    currentCity = cityList[static_cast<std::size_t>(index)];
    widget::setText(cityText, std::string(asks().prompt) + currentCity);
}

bool EliminationScript::isCityMatching(const std::string& cityName, int cityNo) {
    (void)cityName;  // the shape's name is its province's; the table judges by its number
    // cityNo arrives counted from one, while the table counts from zero: map index 33 is passed in
    // as 34 and judged as 33.
    return isMatching(asks(), currentCity, cityNo - 1);
}

void EliminationScript::cityClicked(int cityNo) {
    // A confirming tap takes the same path as the OK button, so a choice is judged in one place.
    if (pickProvince(scene(), cityNo, selectedCityNo, startTime, {okButton, skipButton, backButton}) == Pick::Confirm)
        okButtonPressed();
}

void EliminationScript::okButtonPressed() {
    if (selectedCityNo < 0) return;
    GameObject* chosen = shape(selectedCityNo);
    auto* city = chosen->getComponent<cityScript>();
    bool right = isCityMatching(city->cityName, selectedCityNo + 1);
    // A wrong answer is logged against the province that was asked, not the one tapped. This must
    // happen before getRandomCity replaces currentCity.
    answers_.push_back({right ? selectedCityNo : cityNoOf(asks(), currentCity), !right, 0});
    if (right) {
        setShapeColor(selectedCityNo, eliminatedCityColor);
        city->isCityClickable = false;
        copyFoundCity(*chosen);
        if (foundRing) foundRing->ringAround(selectedCityNo);
        // Erase before the next draw, because getRandomCity overwrites currentCityNo.
        cityList.erase(cityList.begin() + currentCityNo);
        if (cityList.empty()) {
            // Freezes the time at the last find, so waiting before pressing the end button costs
            // nothing.
            chronometer->pauseChronometer();
            show(endGameButton, true);
            show(skipButton, false);
            show(okButton, false);
            show(cityText, false);
        } else {
            getRandomCity();
        }
        remain = remain - 1;
        widget::setText(remainText, "Kalan: " + std::to_string(remain));
    } else {
        city->startSequence(city->wrongChoiceAnim());
        // The missed target stays in cityList and can come up again, which is why remain does not
        // fall here.
        getRandomCity();
        // Carries over into minutes by itself: 58.5 becomes 63.5, shown as 01:03:50 from the next
        // update.
        chronometer->timerTime += kWrongPenalty;
        wrongCount = wrongCount + 1;
        show(timePenaltyText, true);
        if (auto* anim = timePenaltyText ? timePenaltyText->getComponent<Animator>() : nullptr) {
            anim->rebind();
            anim->play("timePenaltyAnim");
        }
    }
    playSound(right);
    // Ends the fade in update, which would otherwise paint over the found colour or the red flash
    // on the next frame.
    selectedCityNo = -1;
}

// The copy stands over the map, outside it, where the province is; it takes no taps.
void EliminationScript::copyFoundCity(GameObject& found) {
    GameObject& copy = scene().instantiate(found, nullptr);
    // Without a parent the copy no longer inherits the map's scale, so it takes the world scale as
    // its own: a local 1 under a map scaled by 2 becomes 2.
    copy.transform().setLocalScale(found.transform().lossyScale());
    copy.transform().setPosition(found.transform().position());
    if (auto* hit = copy.getComponent<HitShape>()) hit->enabled = false;
    if (trueAnim) copy.addComponent<Animator>(trueAnim);
}

void EliminationScript::playSound(bool correct) {
    Prefs* prefs = scene().service<Prefs>();
    // The stored value works in reverse: 0 plays, anything else is silent. Without a Prefs service
    // the sound plays.
    if (prefs && prefs->getInt("Sound") != 0) return;
    GameManager* gm = GameManager::instance;
    if (auto* source = gm->gameObject().getComponent<AudioSource>()) {
        source->clip = correct ? gm->correctSound : gm->wrongSound;
        source->play();
    }
}

void EliminationScript::skipButtonPressed() {
    // Once the selection is dropped, update no longer touches this shape, so it would stay at
    // whatever grey it had reached. Skipping adds no penalty and keeps the target in the list.
    if (selectedCityNo >= 0) setShapeColor(selectedCityNo, GameManager::instance->firstColor);
    selectedCityNo = -1;
    getRandomCity();
}

void EliminationScript::endGameButtonPressed() {
    GameManager* gm = GameManager::instance;
    setPanAndZoom(scene(), false);
    gm->map->setActive(false);

    int minutes = chronometer->getMinutes(), seconds = chronometer->getSeconds(), hundredths = chronometer->getMiliseconds();
    const long long code = timeCode(minutes, seconds, hundredths);
    widget::setText(endText, "Süre: " + clockText(code) + "\n\nYanlış Sayısı: " + std::to_string(wrongCount));
    if (const Region* r = region())
        widget::setText(endSubtitle, std::string(r->name) + " Bölgesi'nin " + std::to_string(r->plates.size()) +
                                         " ilinin hepsini buldun.");
    else
        widget::setText(endSubtitle, std::to_string(catalogue::kProvinceCount) + " ilin hepsini buldun.");

    if (const ScoredMode* mode = playing()) {
        // The score passed is the full number of rounds, since the game ends with every target
        // found; the time is what sets results apart.
        keepRecord(scene(), *mode, mode->rounds, code, answers_);
        keepSharedResult(mode->rounds, mode->rounds, code);
    }

    if (gm->databaseHandler) gm->databaseHandler->printTopUsers(modeTitle, kLeaderboardRows, scrollPanel, loadingText);
    gm->CheckInternetConnection(loadingText);
    gameFinished(scene());
    show(panelInGame, false);
    // From here on the back key leads to the menu, and a covered screen no longer opens the pause
    // panel.
    show(panelEndGame, true);
}

void EliminationScript::returnMenuButtonPressed() {
    UIManager* ui = UIManager::instance;
    // A finished game has nothing to pause or to continue: back goes to the menu.
    if (panelEndGame->activeSelf()) {
        ui->returnMenuButtonPressed();
        return;
    }
    showPausePanel();
}

void EliminationScript::showPausePanel() {
    UIManager* ui = UIManager::instance;
    // A second back key on the pause panel would note the clock as stopped, and continuing
    // would leave it stopped for the rest of the game.
    if (ui->panelPause && ui->panelPause->activeSelf()) return;
    pauseGame();
    setPanAndZoom(scene(), false);
    GameManager::instance->map->setActive(false);
    setGroup(panelInGame, 0, false);
    show(ui->panelPause, true);
}

void EliminationScript::pauseGame() {
    // Note the state before stopping the clock, or it would read false each time. After the last
    // find it is already false, so continuing does not restart a finished game's clock.
    timerStateBecforePausing = chronometer->isPlaying();
    chronometer->pauseChronometer();
}

// Reverses showPausePanel: clock, panning, map and in-game panel come back together.
void EliminationScript::continueGame() {
    if (timerStateBecforePausing) chronometer->playChronometer();
    setPanAndZoom(scene(), true);
    GameManager::instance->map->setActive(true);
    setGroup(panelInGame, 1, true);
    show(UIManager::instance->panelPause, false);
}

void EliminationScript::exitMode() {
    for (GameObject* row : scene().findGameObjectsWithTag("copyUserPanel")) scene().destroy(*row);
    if (DatabaseHandler* db = GameManager::instance->databaseHandler) db->forgetTopUsers(scrollPanel);
    // The map belongs to GameManager and outlives this mode, so its colours and taps are restored
    // before the mode's own object is switched off.
    resetMode();
    show(panelParent, false);
    gameObject().setActive(false);
}

}  // namespace ilavi
