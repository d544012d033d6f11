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

const FindVariant* runningVariant() { return findVariant(GameManager::instance->gameMode); }
}  // namespace

void SelectionScript::startGame() {
    FindRound::startGame();
    if (const FindVariant* variant = runningVariant()) modeTitle = variant->title;
}

const AskTrait& SelectionScript::asks() const {
    const FindVariant* variant = runningVariant();
    return variant ? *variant->asks : askTrait(FindAsks::CityName);
}

int SelectionScript::rounds() const {
    const FindVariant* variant = runningVariant();
    return variant ? variant->rounds : 0;
}

void SelectionScript::addTargets() { addCities(GameManager::instance->gameMode); }

void SelectionScript::addCities(int gameMode) {
    if (const FindVariant* variant = findVariant(gameMode)) variant->asks->addFindTargets(cityList, variant->difficulty);
}

void SelectionScript::startClocks() {
    show(timerTrack, true);
    show(&chronometer->gameObject(), true);
    if (const FindVariant* variant = runningVariant()) {
        const float allowance[] = {easyModeMaxTime, mediumModeMaxTime, hardModeMaxTime};
        const float penalty[] = {easyModeTimePenalty, mediumModeTimePenalty, hardModeTimePenalty};
        const auto d = static_cast<std::size_t>(variant->difficulty);
        timerBar->startTimer(allowance[d]);
        timePenaltyAmount = penalty[d];
    }
    chronometer->startChronometer();
}

void SelectionScript::wrongAnswerCost() { timerBar->timePenal(timePenaltyAmount); }

void SelectionScript::nextRoundClocks() {
    chronometer->playChronometer();
    timerBar->resetTimer();
    timerBar->startTimer();
}

void SelectionScript::exitMode() {
    for (GameObject* row : scene().findGameObjectsWithTag("copyUserPanel")) scene().destroy(*row);
    if (DatabaseHandler* db = GameManager::instance->databaseHandler) db->forgetTopUsers(scrollPanel);
    FindRound::exitMode();
}

void SelectionScript::endGameButtonPressed() {
    GameManager* gm = GameManager::instance;
    putMapAway();

    if (couldntFounds.empty())
        couldntFounds = "Yok";
    else if (couldntFounds.size() >= 2)
        couldntFounds.erase(couldntFounds.size() - 2);

    int minutes = chronometer->getMinutes(), seconds = chronometer->getSeconds(), hundredths = chronometer->getMiliseconds();
    const long long code = timeCode(minutes, seconds, hundredths);
    widget::setText(endText, "Puan: " + std::to_string(score) + "/" + std::to_string(maxRound) + "\n\nSüre: " +
                                 clockText(code) + "\n\nBulamadıklarınız: " + couldntFounds);

    if (const FindVariant* variant = findVariant(gm->gameMode)) keepRecord(scene(), *variant, score, code, answers_);
    keepSharedResult(score, maxRound, code);

    if (gm->databaseHandler) gm->databaseHandler->printTopUsers(modeTitle, kLeaderboardRows, scrollPanel, loadingText);
    gm->CheckInternetConnection(loadingText);
    gameFinished(scene());
    panelInGame->setActive(false);
    panelEndGame->setActive(true);
}

}  // namespace ilavi
