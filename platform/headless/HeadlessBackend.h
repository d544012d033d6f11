// The test backend: a manual clock, scripted input and a screen size, no display. Input
// queued between steps is applied at the start of the next frame, as a real backend would.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/loop/Engine.h"
#include "platform/render/DrawList.h"

namespace ilavi {

class HeadlessBackend {
public:
    explicit HeadlessBackend(Scene& scene, int width = 1280, int height = 720);

    // One frame of dt seconds: fresh input edges, the queued input, Engine::tick, the draw list.
    void step(float dt = 1.0f / 60.0f);
    // Several frames of dt until at least `seconds` of game time have passed.
    void run(float seconds, float dt = 1.0f / 60.0f);

    void setScreenSize(int w, int h);
    // Queues input for the next frame.
    void queue(std::function<void(Input&)> event) { pending_.push_back(std::move(event)); }
    void pointerPress(Vec2 p) { queue([p](Input& in) { in.pointerPress(p); }); }
    void pointerMove(Vec2 p) { queue([p](Input& in) { in.pointerMove(p); }); }
    void pointerRelease(Vec2 p) { queue([p](Input& in) { in.pointerRelease(p); }); }
    void touchBegin(long id, Vec2 p) { queue([id, p](Input& in) { in.touchBegin(id, p); }); }
    void touchMove(long id, Vec2 p) { queue([id, p](Input& in) { in.touchMove(id, p); }); }
    void touchEnd(long id, Vec2 p) { queue([id, p](Input& in) { in.touchEnd(id, p); }); }
    void wheel(float amount) { queue([amount](Input& in) { in.addWheel(amount); }); }
    void back() { queue([](Input& in) { in.pressBack(); }); }
    void cover() { queue([](Input& in) { in.cover(); }); }
    void type(std::string text) { queue([t = std::move(text)](Input& in) { in.typeText(t); }); }
    void key(Key k) { queue([k](Input& in) { in.pressKey(k); }); }

    Engine& engine() { return engine_; }
    Scene& scene() { return scene_; }
    // The last frame's draw list (built only when drawing is on).
    const DrawList& drawList() const { return drawList_; }
    void setDrawing(bool on) { drawing_ = on; }

private:
    Scene& scene_;
    Engine engine_;
    std::vector<std::function<void(Input&)>> pending_;
    DrawList drawList_;
    bool drawing_ = false;
};

}  // namespace ilavi
