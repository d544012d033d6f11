/*
 * Runs its steps in a fixed order; closing before opening keeps the two panels from being active
 * together.
 */
#include "shell/PanelButtonScript.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"

namespace ilavi {

void PanelButtonScript::buttonPressed() {
    if (animatorToRebind) animatorToRebind->rebind();
    if (closePanel) closePanel->setActive(false);
    if (openPanel) openPanel->setActive(true);
    if (buttonPanelAnimator) buttonPanelAnimator->play("buttonAnimation");
}

}  // namespace ilavi
