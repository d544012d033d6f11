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
    if (instance == this) instance = nullptr;
}

void GameManager::setScoredModes(ScoredModes modes) {
    scoredModes = std::move(modes);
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
    if (category == 1) holder = mode == practiceMode() ? GAMEMODE_Practice : GAMEMODE_Selection;
    if (category == 2) holder = GAMEMODE_Elimination;
    if (holder) script = holder->getComponent<ModeBehaviour>();
    if (!script) return;
    script->gameObject().setActive(true);
    script->startGame();
}

void GameManager::CheckInternetConnection(GameObject* loadingText) {
    SystemServices* sys = scene().service<SystemServices>();
    bool reachable = sys && sys->networkReachable();
    widget::setText(loadingText, reachable ? "Yükleniyor..." : "İnternet Bağlantısı Yok");
}

}  // namespace ilavi
