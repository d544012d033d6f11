/*
 * Turns a category and mode number into a running mode: startGame picks the holder object, takes
 * its ModeBehaviour as script and starts it, and the UI then reaches that mode through instance
 * and script. The title lists are rebuilt from the scored-mode table, and the find list's length
 * also fixes practice's number. The table must therefore be set before startGame can tell practice
 * from a scored find mode.
 */
#include "shell/GameManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/system/SystemServices.h"
#include "platform/ui/WidgetWrites.h"
#include "shell/ModeBehaviour.h"

namespace ilavi {

GameManager* GameManager::instance = nullptr;

GameManager::~GameManager() {
    // Only the registered manager clears the pointer, so destroying a second one leaves the first
    // reachable.
    if (instance == this) instance = nullptr;
}

void GameManager::setScoredModes(ScoredModes modes) {
    scoredModes = std::move(modes);
    // Emptied first, so a second call replaces the titles; appending would also shift
    // practiceMode().
    gameModesFind.clear();
    gameModesElimination.clear();
    for (const ScoredMode* row : scoredModes.of(1)) gameModesFind.emplace_back(row->title);
    for (const ScoredMode* row : scoredModes.of(2)) gameModesElimination.emplace_back(row->title);
}

void GameManager::awake() {
    if (!instance) instance = this;
}

void GameManager::start() {
    if (!map || map->childCount() == 0) return;
    if (auto* r = map->child(0)->getComponent<SpriteRenderer>()) firstColor = r->color;
}

void GameManager::startGame(int category, int mode) {
    gameMode = mode;
    GameObject* holder = nullptr;
    if (category == 0) holder = GAMEMODE_ViewMap;
    // With six find titles practiceMode() is 7: mode 7 goes to practice, any other number to the
    // selection holder.
    if (category == 1) holder = mode == practiceMode() ? GAMEMODE_Practice : GAMEMODE_Selection;
    if (category == 2) holder = GAMEMODE_Elimination;
    if (category == 3) holder = GAMEMODE_Daily;
    if (holder) script = holder->getComponent<ModeBehaviour>();
    if (!script) return;
    script->gameObject().setActive(true);
    script->startGame();
}

CivilDate GameManager::today() const {
    SystemServices* sys = scene().service<SystemServices>();
    return turkeyDate(sys ? sys->unixMillis() : 0);
}

std::vector<std::string> GameManager::categories() const {
    std::vector<std::string> out;
    const CivilDate now = today();
    // Stepping back by day number crosses month and year ends: 1 January gives 31 December of the
    // year before.
    const CivilDate yesterday = dateOfDay(dayNumber(now) - 1);
    for (const ScoredMode& row : scoredModes.rows()) {
        out.push_back(categoryOn(row, now));
        if (row.record == RecordKind::Daily) out.push_back(categoryOn(row, yesterday));
    }
    return out;
}

void GameManager::CheckInternetConnection(GameObject* loadingText) {
    SystemServices* sys = scene().service<SystemServices>();
    // A missing service counts as no connection.
    bool reachable = sys && sys->networkReachable();
    widget::setText(loadingText, reachable ? "Yükleniyor..." : "İnternet Bağlantısı Yok");
}

}  // namespace ilavi
