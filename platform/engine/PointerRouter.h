// Hooks through which the UI layer takes part in a frame without the engine knowing it.
#pragma once

namespace ilavi {

class DrawList;

// Routes this frame's pointer state to widgets (step 4 of the frame, before the physics hit test).
class PointerRouter {
public:
    virtual ~PointerRouter() = default;
    virtual void routePointer() = 0;
};

// Paints screen-space content over the world (the canvas) into the frame's draw list.
class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;
    virtual void paint(DrawList& out) = 0;
};

}  // namespace ilavi
