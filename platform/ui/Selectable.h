// The base of the widgets the player presses: an interactable flag, the pressed and disabled
// looks (pressed: its image 8% darker and the widget scaled to 0.97; disabled: 40% alpha) and a
// mark while it is the UI's current selection. The EventSystem drives the pointer callbacks.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

class EventSystem;

class Selectable : public Behaviour {
public:
    Selectable() = default;
    Selectable(const Selectable& other);

    bool interactable = true;
    // Drawn along the inside of the edge while this is the current selection.
    Color selectedMarkColor{1.0f, 0.84f, 0.31f, 1};
    float selectedMarkWidth = 5;  // canvas units
    float pressedScale = 0.97f;
    float pressedShade = 0.92f;
    float disabledAlpha = 0.4f;

    // Takes presses: the flag is set, the widget is active and enabled, and no CanvasGroup above
    // it has interactable off.
    bool isInteractable() const;
    // Held down by the pointer that pressed it, and the pointer is still over it.
    bool isPressed() const { return pressed_ && pointerInside_; }
    // The current selection of the scene's EventSystem.
    bool isSelected() const;
    Rect screenRect() const;
    bool containsScreenPoint(Vec2 p) const { return screenRect().contains(p); }

    void onDisable() override;

protected:
    friend class EventSystem;
    // The pointer went down on this widget (only when interactable).
    virtual void pointerPressed() {}
    // The press that began on this widget ended, wherever the pointer is now.
    virtual void pointerReleased() {}
    // Press and release both on this widget, and still interactable.
    virtual void clicked() {}
    virtual void selected() {}
    virtual void deselected() {}

private:
    bool pressed_ = false;
    bool pointerInside_ = false;
};

}  // namespace ilavi
