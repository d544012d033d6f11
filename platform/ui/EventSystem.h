// Routes the primary pointer to the UI, once a frame before the world's hit shapes, after a
// layout pass of every canvas (so positions read during the frame are current). A press
// goes to the topmost element under the pointer (later canvases over earlier ones, later
// siblings over earlier ones, children over parents); the widget it belongs to takes it if
// interactable. A click is a press and a release both on the same widget. Moving a press more
// than the drag threshold inside a scroll view scrolls it instead and cancels the click.
// The wheel scrolls the scroll view under the pointer.
// A press or wheel over anything that catches the pointer is taken from the world (Input's
// pointerTaken / wheelTaken): a tap on a button never reaches the map beneath it.
//
// It also holds the UI's current selection: a pressed widget becomes selected, a press on
// anything else clears it, and game code may set it. A selected input field has the keyboard.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PointerRouter.h"
#include "platform/input/Input.h"

namespace ilavi {

class Canvas;
class GameObject;
class InputField;
class ScrollView;
class Selectable;
class Scene;

class EventSystem : public Behaviour, public PointerRouter {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other) : Behaviour(other), PointerRouter(), dragThreshold(other.dragThreshold) {}
    ~EventSystem() override;

    // The scene's event system (the scene's UI router), or nullptr.
    static EventSystem* of(const Scene& scene);

    // Movement, in reference-canvas units, after which a press in a scroll view becomes a drag.
    float dragThreshold = 12;

    GameObject* currentSelectedGameObject() const;
    void setSelectedGameObject(GameObject* object);

    // The topmost UI object under a screen point that catches the pointer, or nullptr.
    GameObject* raycast(Vec2 screenPoint) const;
    // Whether a screen point lies on the UI (on anything that catches the pointer).
    bool isPointerOverUi(Vec2 screenPoint) const { return raycast(screenPoint) != nullptr; }
    // The widget a press at this point would go to (interactable or not), or nullptr.
    Selectable* widgetAt(Vec2 screenPoint) const;

    // For backends: an input field has the keyboard (start text input, show the on-screen
    // keyboard on phones), and where it is on screen, what it holds, how much it takes, as
    // Input::textInput holds it.
    bool wantsTextInput() const;
    TextInputRequest textInputRequest() const;

    void routePointer() override;
    void onEnable() override;
    void onDisable() override;

private:
    void press(Vec2 p);
    void release(Vec2 p);
    void dragTo(Vec2 p);
    Selectable* selectable(std::uint64_t id) const;
    ScrollView* scrollView(std::uint64_t id) const;

    std::uint64_t selected_ = 0;
    std::uint64_t pressed_ = 0;      // object of the widget the current press went to
    std::uint64_t dragView_ = 0;     // object of the scroll view the press may drag
    bool dragging_ = false;
    Vec2 pressAt_, lastAt_;
};

}  // namespace ilavi
