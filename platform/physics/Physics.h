// The physics steps of a frame: integrating bodies and routing pointer presses to hit shapes.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

namespace ilavi {

class Scene;
class HitShape;

class Physics {
public:
    // Moves every active body by one step of length h.
    void step(Scene& scene, float h);
    // Sends this frame's press to the shape it lands on (shapeForPress), and the release of a
    // press to the shape that took it. A press the interface took reaches no shape; one taken
    // while held (by the map's loupe) ends at no shape either.
    void routePointer(Scene& scene);
    // The topmost active shape under a world point, or nullptr.
    static HitShape* shapeAt(Scene& scene, Vec2 world);
    // The shape a press at a world point goes to: the topmost under it; off every shape, the one
    // shape whose reach (HitShape::reachPoints, at this many pixels per world unit) holds the
    // point, if exactly one does.
    static HitShape* shapeForPress(Scene& scene, Vec2 world, float pixelsPerUnit);

private:
    std::uint64_t pressedObject_ = 0;
};

}  // namespace ilavi
