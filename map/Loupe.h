// The map's loupe: a finger (or the mouse button) held still on the map for a moment shows a
// magnifier beside it; while it shows, moving the finger moves its crosshair instead of the
// map, and lifting the finger taps the province under the crosshair, as a tap on it would.
// A quick tap, a drag and a pinch never open it.
#pragma once

#include "map/LoupeDrawing.h"
#include "platform/engine/Component.h"
#include "platform/engine/PointerRouter.h"

namespace ilavi {

class GameObject;
class Canvas;

class Loupe : public Behaviour, public OverlayPainter {
public:
    GameObject* map = nullptr;  // the parent of the province shapes; the loupe shows while it does
    float holdSeconds = 0.3f;
    // Window points the pointer may stray while held and still count as still: a finger's
    // tremble is about the same on any screen.
    float stillPoints = 10;
    LoupeLook look;
    // The interface's canvas, if any: where its finger rule makes a unit larger than the
    // screen's height would (a phone), the loupe, its distance from the finger included, grows
    // as much.
    const Canvas* canvas = nullptr;

    ~Loupe() override;
    void update() override;
    void onDisable() override;
    // Registered as an overlay only while it shows, last, so over everything.
    void paint(DrawList& out) override;

    bool isOpen() const { return state_ == State::Open; }
    // Where it shows this frame, while open.
    const Circle& placement() const { return placement_; }

private:
    enum class State { Idle, Holding, Open };
    bool mapShown() const;
    void open();
    void close();
    void place();
    // Screen pixels per reference unit of its look: the screen's height's, or the canvas's
    // larger finger unit on a phone.
    float scale() const;
    // Taps the province under a screen point as a tap there would: a point just off a coast
    // is that coast's province's.
    void tapAt(Vec2 screen);

    State state_ = State::Idle;
    Vec2 pressAt_;
    float pressTime_ = 0;
    Vec3 pressCamera_;
    LoupeSide side_ = LoupeSide::None;
    Circle placement_;
};

}  // namespace ilavi
