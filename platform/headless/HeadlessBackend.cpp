/*
 * Plays the queued input into the scene, then ticks the engine once per step().
 */
#include "platform/headless/HeadlessBackend.h"

namespace ilavi {

HeadlessBackend::HeadlessBackend(Scene& scene, int width, int height) : scene_(scene), engine_(scene) {
    scene_.setScreenSize(width, height);
}

void HeadlessBackend::setScreenSize(int w, int h) { scene_.setScreenSize(w, h); }

void HeadlessBackend::step(float dt) {
    Input& in = scene_.input();
    in.beginFrame();
    // Moved out first: an event that queues more input adds it for the next frame, not to the
    // vector being looped over.
    auto events = std::move(pending_);
    pending_.clear();
    for (auto& e : events) e(in);
    engine_.tick(dt);
    if (drawing_) engine_.draw(drawList_);
}

void HeadlessBackend::run(float seconds, float dt) {
    // The slack absorbs rounding in the summed clock, which could otherwise cost an extra frame.
    double end = scene_.time().timeAsDouble() + seconds - 1e-9;
    do step(dt);
    while (scene_.time().timeAsDouble() < end);
}

}  // namespace ilavi
