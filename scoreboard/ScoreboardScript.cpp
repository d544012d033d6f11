#include "scoreboard/ScoreboardScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/GameManager.h"
#include "platform/ui/WidgetWrites.h"

namespace ilavi {

void ScoreboardScript::awake() { currentCategory = GameManager::instance->gameModesFind[0]; }

void ScoreboardScript::onEnable() { BtnRefresh(); }

void ScoreboardScript::BtnRefresh() {
    for (GameObject* row : scene().findGameObjectsWithTag("copyUserPanel")) scene().destroy(*row);
    GameManager* gm = GameManager::instance;
    if (gm->databaseHandler) gm->databaseHandler->printTopUsers(currentCategory, 100, scrollPanel, loadingText, currentOrder);
    gm->CheckInternetConnection(loadingText);
}

void ScoreboardScript::BtnBack() {
    if (buttonPanel->activeSelf())
        buttonPanel->setActive(false);
    else
        gameObject().setActive(false);
}

void ScoreboardScript::choose(const std::string& title, std::string_view label) {
    currentCategory = title;
    BtnRefresh();
    buttonPanel->setActive(false);
    widget::setText(categoryButton->child(0), std::string(label));
}

void ScoreboardScript::chooseMode(const ScoredMode& mode) {
    const bool daily = mode.record == RecordKind::Daily;
    const CivilDate today = GameManager::instance->today();
    currentOrder = daily ? LeaderboardOrder::ByScoreThenTime : LeaderboardOrder::ByTime;
    choose(categoryOn(mode, today), daily ? shownCategoryOn(mode, today) : std::string(mode.leaderboardLabel));
}

void ScoreboardScript::chooseFind(std::size_t index) {
    const auto rows = GameManager::instance->scoredModes.of(1);
    if (index < rows.size()) chooseMode(*rows[index]);
}

void ScoreboardScript::chooseElimination(std::size_t index) {
    const auto rows = GameManager::instance->scoredModes.of(2);
    if (index < rows.size()) chooseMode(*rows[index]);
}

void ScoreboardScript::BtnBulSehirKolay() { chooseFind(0); }
void ScoreboardScript::BtnBulSehirOrta() { chooseFind(1); }
void ScoreboardScript::BtnBulSehirZor() { chooseFind(2); }
void ScoreboardScript::BtnBulPlakaKolay() { chooseFind(3); }
void ScoreboardScript::BtnBulPlakaOrta() { chooseFind(4); }
void ScoreboardScript::BtnBulPlakaZor() { chooseFind(5); }
void ScoreboardScript::BtnEliminasyonSehir() { chooseElimination(0); }
void ScoreboardScript::BtnEliminasyonPlaka() { chooseElimination(1); }
void ScoreboardScript::BtnGununTuru() {
    for (const ScoredMode* row : GameManager::instance->scoredModes.of(3)) chooseMode(*row);
}

}  // namespace ilavi
