/*
 * Resets the animation of the button's parent, if it has one, before the GameManager starts the
 * chosen mode.
 */
#include "shell/StartGameButton.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "shell/GameManager.h"

namespace ilavi {

void StartGameButton::buttonPressed() {
    if (GameObject* parent = gameObject().parent())
        if (auto* a = parent->getComponent<Animator>()) a->rebind();
    GameManager::instance->startGame(category, mode);
}

}  // namespace ilavi
