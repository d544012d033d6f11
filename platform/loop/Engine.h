// The frame loop of one scene, above the pieces it drives: platform/engine (the scene and its
// objects), physics, render and, through the scene's hooks, the UI. tick(dt) runs, in order:
// the clock (which a frame that says the game went out of sight does not advance); start() of
// the behaviours that have not started; the fixed steps (every behaviour's fixedUpdate(), then
// the bodies); pointer routing (UI first, then hit shapes); every update(); the delayed
// sequences that are due; the main-thread queue; the removal of destroyed objects. The backend
// has filled Input before tick and draws after it.
#pragma once

#include "platform/physics/Physics.h"

namespace ilavi {

class Scene;
class DrawList;

class Engine {
public:
    explicit Engine(Scene& scene) : scene_(scene) {}

    void tick(float dt);
    // The frame's draw list: world through the main camera, then the overlays.
    void draw(DrawList& out);

    Scene& scene() { return scene_; }
    Physics& physics() { return physics_; }

    // A long stall (a debugger, a suspended phone) must not replay seconds of physics at once.
    static constexpr int kMaxFixedStepsPerFrame = 8;

private:
    Scene& scene_;
    Physics physics_;
    double accumulator_ = 0;
};

}  // namespace ilavi
