/*
 * Turns the frame's pointer, wheel and keyboard input into calls on widgets, scroll views and the
 * selected input field. routePointer lays out the canvases, then handles press, drag and release
 * in that order; each finds its target by raycast or from the ids the press stored. Objects are
 * remembered by id and looked up again at each use, so one destroyed between frames is simply not
 * found. The selection outlives the press, and the text input request sent to Input is derived
 * from it.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"

namespace ilavi {

namespace {

// Keeps the order of the scene's overlays, which raycast relies on: a hit in a later canvas
// replaces one in an earlier canvas.
std::vector<Canvas*> canvasesOf(const Scene& scene) {
    std::vector<Canvas*> out;
    for (OverlayPainter* p : scene.overlays())
        if (auto* c = dynamic_cast<Canvas*>(p); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// Keeps the last object, in painting order, that catches the point.
void raycastNode(GameObject& o, const UiFrame& f, Rect clip, Vec2 p, int screenH, GameObject*& hit) {
    bool blocked = false, catches = false;
    ScrollView* scroll = nullptr;
    o.forEachComponent([&](Component& c) {
        // A group that lets the pointer through ends the search here, so its descendants cannot
        // catch it either, whatever they hold.
        if (auto* g = dynamic_cast<CanvasGroup*>(&c); g && !g->blocksRaycasts) blocked = true;
        if (auto* g = dynamic_cast<Graphic*>(&c); g && g->enabled && g->raycastTarget) catches = true;
        if (auto* s = dynamic_cast<Selectable*>(&c); s && s->enabled()) catches = true;
        if (auto* v = dynamic_cast<ScrollView*>(&c); v && v->enabled()) {
            catches = true;
            scroll = v;
        }
    });
    if (blocked) return;
    // Recorded before the children are searched, so that a child under the same point replaces its
    // parent.
    if (catches && clip.contains(p) && canvasToScreen(f.canvasRect(), screenH).contains(p)) hit = &o;
    // Narrowed after the scroll view's own test: the view is hit within the outer clip, its
    // content just within the window. A row scrolled out of sight therefore catches nothing.
    if (scroll) clip = intersectRects(clip, scroll->viewportScreenRect());
    for (GameObject* c : o.children())
        if (c->activeSelf()) raycastNode(*c, childFrame(f, *c), clip, p, screenH, hit);
}

// Finds the nearest active handler on the object or its ancestors, so a press on a button's label
// reaches the button. The climb ends at the canvas object, which is itself still asked. A null
// start gives null.
template <class T>
T* handlerAbove(GameObject* o) {
    for (; o; o = o->parent()) {
        for (T* t : o->getComponents<T>())
            if (t->isActiveAndEnabled()) return t;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

EventSystem::~EventSystem() {
    if (scene().uiRouter() == this) scene().setUiRouter(nullptr);
}

EventSystem* EventSystem::of(const Scene& scene) { return dynamic_cast<EventSystem*>(scene.uiRouter()); }

void EventSystem::onEnable() {
    // The first event system enabled keeps the role; a later one does not displace it. The
    // matching checks on disable and destruction keep one that is not the router from clearing
    // another's entry.
    if (!scene().uiRouter()) scene().setUiRouter(this);
}

void EventSystem::onDisable() {
    if (scene().uiRouter() == this) scene().setUiRouter(nullptr);
}

GameObject* EventSystem::currentSelectedGameObject() const {
    GameObject* o = selected_ ? scene().objectById(selected_) : nullptr;
    return o && !o->destroyed() ? o : nullptr;
}

// The new id is stored before either widget is told, so a handler that asks for the selection gets
// the new one. If deselected() itself selects something else, the ids no longer match and
// selected() is not called for the outdated choice. Selecting the current object again does
// nothing.
void EventSystem::setSelectedGameObject(GameObject* object) {
    std::uint64_t id = object ? object->id() : 0;
    if (id == selected_) return;
    Selectable* before = selectable(selected_);
    selected_ = id;
    if (before) before->deselected();
    if (object && selected_ == id)
        if (auto* now = object->getComponent<Selectable>()) now->selected();
    scene().input().setTextInput(textInputRequest());
}

GameObject* EventSystem::raycast(Vec2 p) const {
    GameObject* hit = nullptr;
    const Scene& s = scene();
    Rect screen{0, 0, static_cast<float>(s.screenWidth()), static_cast<float>(s.screenHeight())};
    for (Canvas* c : canvasesOf(s)) {
        UiFrame root = canvasRootFrame(*c);
        for (GameObject* child : c->gameObject().children())
            if (child->activeSelf()) raycastNode(*child, childFrame(root, *child), screen, p, s.screenHeight(), hit);
    }
    return hit;
}

Selectable* EventSystem::widgetAt(Vec2 p) const { return handlerAbove<Selectable>(raycast(p)); }

bool EventSystem::wantsTextInput() const {
    GameObject* o = currentSelectedGameObject();
    auto* f = o ? o->getComponent<InputField>() : nullptr;
    return f && f->isActiveAndEnabled() && f->keyboardShown();
}

TextInputRequest EventSystem::textInputRequest() const {
    // After this check the selected object and its InputField are known to exist, so both may be
    // dereferenced below.
    if (!wantsTextInput()) return {};
    const GameObject& o = *currentSelectedGameObject();
    const auto& field = *o.getComponent<InputField>();
    return {true, uiScreenRect(o), field.text(), field.caretPosition(), field.characterLimit};
}

Selectable* EventSystem::selectable(std::uint64_t id) const {
    GameObject* o = id ? scene().objectById(id) : nullptr;
    return o && !o->destroyed() ? o->getComponent<Selectable>() : nullptr;
}

ScrollView* EventSystem::scrollView(std::uint64_t id) const {
    GameObject* o = id ? scene().objectById(id) : nullptr;
    return o && !o->destroyed() ? o->getComponent<ScrollView>() : nullptr;
}

void EventSystem::routePointer() {
    if (!isActiveAndEnabled()) return;
    const Input& in = std::as_const(scene()).input();
    // Rows added or resized last frame are placed before anything is hit or scrolled.
    Canvas::forceUpdateCanvases(scene());
    Vec2 p = in.pointerPosition();
    // Separate tests rather than alternatives: a tap that goes down and up within one frame is
    // both pressed and released.
    if (in.pointerDown()) press(p);
    if (in.pointerHeld() && (pressed_ || dragView_)) dragTo(p);
    if (in.pointerUp()) release(p);
    if (in.wheel() != 0)
        if (GameObject* hit = raycast(p)) {
            // The wheel is taken from the world over any UI that catches the pointer, even where
            // no scroll view is there to use it.
            scene().input().takeWheel();
            if (auto* sv = handlerAbove<ScrollView>(hit)) sv->wheel(in.wheel());
        }
    if (GameObject* o = currentSelectedGameObject())
        if (auto* field = o->getComponent<InputField>(); field && field->isActiveAndEnabled()) field->processInput(in);
    // Sent last, so that it carries the text and caret as they stand after this frame's input.
    scene().input().setTextInput(textInputRequest());
}

void EventSystem::press(Vec2 p) {
    GameObject* hit = raycast(p);
    // Taken before the widget is examined, so a press on a disabled button or a plain panel does
    // not reach the world either.
    if (hit) scene().input().takePointer();
    Selectable* widget = handlerAbove<Selectable>(hit);
    ScrollView* scroll = handlerAbove<ScrollView>(hit);
    pressed_ = 0;
    // Set whether or not a widget takes the press: a list can be dragged by its background or by a
    // disabled row.
    dragView_ = scroll ? scroll->gameObject().id() : 0;
    dragging_ = false;
    pressAt_ = lastAt_ = p;
    if (!widget || !widget->isInteractable()) {
        setSelectedGameObject(nullptr);
        return;
    }
    pressed_ = widget->gameObject().id();
    widget->pressed_ = widget->pointerInside_ = true;
    // The selection moves before pointerPressed(), so the press handlers already find this widget
    // selected.
    setSelectedGameObject(&widget->gameObject());
    widget->pointerPressed();
}

void EventSystem::dragTo(Vec2 p) {
    Selectable* widget = selectable(pressed_);
    // While the press is held, sliding off the widget ends its pressed look and sliding back
    // restores it, until a drag begins.
    if (widget && widget->pressed_) widget->pointerInside_ = !dragging_ && widget->containsScreenPoint(p);
    ScrollView* scroll = scrollView(dragView_);
    if (scroll && !dragging_) {
        const auto* rt = scroll->gameObject().getComponent<RectTransform>();
        const Canvas* canvas = rt ? rt->canvas() : nullptr;
        const float unit = canvas ? canvas->scaleFactor() : 1;
        // The threshold is in canvas units: 12 at a scale factor of 0.5 means more than 6 screen
        // pixels, in any direction.
        if ((p - pressAt_).length() > dragThreshold * unit) {
            dragging_ = true;
            scroll->beginDrag();
            if (widget) widget->pointerInside_ = false;
        }
    }
    if (dragging_ && scroll) {
        // lastAt_ still holds the press position at the first step, so the distance covered below
        // the threshold is scrolled too and the content catches up with the finger.
        scroll->drag(p.y - lastAt_.y);
        lastAt_ = p;
    }
}

void EventSystem::release(Vec2 p) {
    Selectable* widget = selectable(pressed_);
    ScrollView* scroll = scrollView(dragView_);
    if (dragging_ && scroll) scroll->endDrag();
    if (widget) {
        // Decided before the flags are cleared, as it reads pressed_. The widget must also be the
        // topmost one at the release point, so one covered meanwhile gets no click.
        bool click = !dragging_ && widget->pressed_ && widget->isInteractable() && widgetAt(p) == widget;
        widget->pressed_ = widget->pointerInside_ = false;
        widget->pointerReleased();
        // Asked again because pointerReleased() runs handlers that may have made the widget
        // non-interactable. The release itself is reported after a drag as well; the click is not.
        if (click && widget->isInteractable()) widget->clicked();
    }
    pressed_ = dragView_ = 0;
    dragging_ = false;
}

}  // namespace ilavi
