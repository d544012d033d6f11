#include "platform/loop/Engine.h"

#include "platform/engine/Scene.h"
#include "platform/render/FrameRenderer.h"

namespace ilavi {

void Engine::tick(float dt) {
    if (!scene_.loaded()) scene_.load();
    // The time before a frame that says the game went out of sight was spent away (a hidden
    // page runs no frames at all): it must not count against the player.
    if (dt < 0 || scene_.input().covered()) dt = 0;
    scene_.time().advance(dt);
    scene_.startPending();

    const double h = scene_.time().fixedDeltaTime();
    accumulator_ += dt;
    int steps = 0;
    // The slack keeps a frame of exactly h from being one rounding error short of a step.
    while (accumulator_ + 1e-9 >= h && h > 0) {
        accumulator_ -= h;
        if (steps++ >= kMaxFixedStepsPerFrame) continue;
        scene_.fixedUpdateBehaviours();
        physics_.step(scene_, static_cast<float>(h));
    }
    if (accumulator_ < 0) accumulator_ = 0;

    if (PointerRouter* ui = scene_.uiRouter()) ui->routePointer();
    physics_.routePointer(scene_);

    scene_.updateBehaviours();
    scene_.runSequences();
    scene_.mainThread().drain();
    scene_.removeDestroyed();
}

void Engine::draw(DrawList& out) { renderFrame(scene_, out); }

}  // namespace ilavi
