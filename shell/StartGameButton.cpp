#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/system/SystemServices.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

void GameManager::CheckInternetConnection(GameObject* loadingText) {
    SystemServices* sys = scene().service<SystemServices>();
    bool reachable = sys && sys->networkReachable();
    UIManager::instance->setText(loadingText, reachable ? "Yükleniyor..." : "İnternet Bağlantısı Yok");
}

void StartGameButton::buttonPressed() {
    if (GameObject* parent = gameObject().parent())
        if (auto* a = parent->getComponent<Animator>()) a->rebind();
    GameManager::instance->startGame(category, mode);
}

}  // namespace ilavi
