/*
 * Runs a scored find game by looking up the row being played and taking targets, rounds,
 * difficulty and title from it. The countdown bar is reset for each round while the chronometer
 * measures the whole game, and a wrong answer takes time off the bar. At the end the chronometer's
 * reading becomes one time code, which the summary, the record and the shared result all use
 * before the end panel is shown.
 */
#include "modes/SelectionScript.h"

#include "modes/ChronometerScript.h"
#include "modes/ModeSupport.h"
#include "modes/RecordBook.h"
#include "modes/TimerScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/AskTrait.h"
#include "rules/RecordTime.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/FindVariants.h"
#include "shell/GameManager.h"

namespace ilavi {

using namespace modes;

namespace {
constexpr int kLeaderboardRows = 25;
}  // namespace

// The result can be null, so callers check it; a subclass that plays another row overrides this
// alone.
const ScoredMode* SelectionScript::playing() const { return findVariant(GameManager::instance->gameMode); }

void SelectionScript::startGame() {
    FindRound::startGame();
    if (const ScoredMode* mode = playing()) modeTitle = mode->title;
}

// A row played here must have its asks set, as it is dereferenced unchecked; only a missing row
// falls back to city names.
const AskTrait& SelectionScript::asks() const {
    const ScoredMode* mode = playing();
    return mode ? *mode->asks : askTrait(FindAsks::CityName);
}

int SelectionScript::rounds() const {
    const ScoredMode* mode = playing();
    return mode ? mode->rounds : 0;
}

void SelectionScript::addTargets() {
    if (const ScoredMode* variant = playing()) variant->asks->addFindTargets(cityList, variant->difficulty);
}

void SelectionScript::startClocks() {
    show(timerTrack, true);
    show(&chronometer->gameObject(), true);
    if (const ScoredMode* variant = playing()) {
        // Both arrays are indexed by the difficulty's numeric value, so its values must run 0, 1,
        // 2 for easy, medium and hard, in step with the order here.
        const float allowance[] = {easyModeMaxTime, mediumModeMaxTime, hardModeMaxTime};
        const float penalty[] = {easyModeTimePenalty, mediumModeTimePenalty, hardModeTimePenalty};
        const auto d = static_cast<std::size_t>(variant->difficulty);
        timerBar->startTimer(allowance[d]);
        timePenaltyAmount = penalty[d];
    }
    chronometer->startChronometer();
}

void SelectionScript::wrongAnswerCost() { timerBar->timePenal(timePenaltyAmount); }

// The chronometer is played on rather than started, since its time spans all rounds; the bar gets
// no new allowance, as startClocks() has already given it one.
void SelectionScript::nextRoundClocks() {
    chronometer->playChronometer();
    timerBar->resetTimer();
    timerBar->startTimer();
}

// Clears the leaderboard rows and has the handler forget the panel before the base class leaves
// the mode.
void SelectionScript::exitMode() {
    for (GameObject* row : scene().findGameObjectsWithTag("copyUserPanel")) scene().destroy(*row);
    if (DatabaseHandler* db = GameManager::instance->databaseHandler) db->forgetTopUsers(scrollPanel);
    FindRound::exitMode();
}

long long SelectionScript::playedTime() const {
    return timeCode(chronometer->getMinutes(), chronometer->getSeconds(), chronometer->getMiliseconds());
}

// Call it once per game, because it edits couldntFounds in place: "Bartın, Düzce, " loses its
// trailing separator, but a second call would cut two letters of the last name, or turn "Yok" into
// "Y".
std::string SelectionScript::summary(long long code) {
    if (couldntFounds.empty())
        couldntFounds = "Yok";
    else if (couldntFounds.size() >= 2)
        couldntFounds.erase(couldntFounds.size() - 2);
    return "Puan: " + std::to_string(score) + "/" + std::to_string(maxRound) + "\n\nSüre: " + clockText(code) +
           "\n\nBulamadıklarınız: " + couldntFounds;
}

// The handler is optional, while the connection check runs in either case and works on the same
// loading text.
void SelectionScript::showEndPanel(const std::string& text, LeaderboardOrder order) {
    GameManager* gm = GameManager::instance;
    putMapAway();
    widget::setText(endText, text);
    if (gm->databaseHandler)
        gm->databaseHandler->printTopUsers(modeTitle, kLeaderboardRows, scrollPanel, loadingText, order);
    gm->CheckInternetConnection(loadingText);
    gameFinished(scene());
    panelInGame->setActive(false);
    panelEndGame->setActive(true);
}

// The record is kept before the leaderboard is requested, so a new best is handed on first.
// Without a row no record is kept, but the result is still shared and shown.
void SelectionScript::endGameButtonPressed() {
    const long long code = playedTime();
    const std::string text = summary(code);
    if (const ScoredMode* mode = playing()) keepRecord(scene(), *mode, score, code, answers_);
    keepSharedResult(score, maxRound, code);
    showEndPanel(text, LeaderboardOrder::ByTime);
}

}  // namespace ilavi
