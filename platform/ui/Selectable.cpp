/*
 * Answers whether a widget can be pressed or is selected by asking the scene each time. Only the
 * press itself is stored, in two flags that start false and are cleared on disabling.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace ilavi {

// Copies the settings but not the press flags, so a copy made while the original is held down
// starts unpressed.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      interactable(other.interactable),
      selectedMarkColor(other.selectedMarkColor),
      selectedMarkWidth(other.selectedMarkWidth),
      pressedScale(other.pressedScale),
      pressedShade(other.pressedShade),
      disabledAlpha(other.disabledAlpha) {}

bool Selectable::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at the widget's own object, so a CanvasGroup on it counts too.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* g = o->getComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

bool Selectable::isSelected() const {
    EventSystem* es = EventSystem::of(scene());
    return es && es->currentSelectedGameObject() == &gameObject();
}

Rect Selectable::screenRect() const { return uiScreenRect(gameObject()); }

void Selectable::onDisable() {
    // Without this, a widget disabled in mid-press would still look pressed when enabled again.
    pressed_ = false;
    pointerInside_ = false;
}

}  // namespace ilavi
