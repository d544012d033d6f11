/*
 * Holds the leaderboard screen's category and order, and rebuilds the list through BtnRefresh when
 * the screen is enabled or a mode is chosen. The category must be set before a refresh, which
 * reads it to ask for the rows.
 */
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
    // Rows carry this tag from DatabaseHandler::showTopUsers; left in place, they would mix with
    // those of the new read.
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
    // Taken once, so the category and its label belong to the same day.
    const CivilDate today = GameManager::instance->today();
    // Set before choose, which refreshes at once with currentOrder.
    currentOrder = daily ? LeaderboardOrder::ByScoreThenTime : LeaderboardOrder::ByTime;
    choose(categoryOn(mode, today), daily ? shownCategoryOn(mode, today) : std::string(mode.leaderboardLabel));
}

}  // namespace ilavi
