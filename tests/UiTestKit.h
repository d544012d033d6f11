// A canvas on the headless backend for the widget tests: elements are placed by their
// top-left corner and size on the 1920×1080 reference (at 1920×1080 that is the screen rect),
// and the pointer is driven as a player would, one frame per event.
#pragma once

#include <string>

#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ilavi::uitest {

struct UiRig {
    explicit UiRig(int w = 1920, int h = 1080)
        : backend(scene, w, h), root(scene.createObject("Canvas")), canvas(root.addComponent<Canvas>()) {}

    GameObject& element(const std::string& name, Rect r, GameObject* parent = nullptr) {
        GameObject& o = scene.createObject(name, parent ? parent : &root);
        o.addComponent<RectTransform>().place({0, 1}, {r.x, -r.y}, {r.w, r.h});
        return o;
    }
    Button& button(const std::string& name, Rect r, GameObject* parent = nullptr, int* clicks = nullptr) {
        GameObject& o = element(name, r, parent);
        o.addComponent<Image>().color = Color::rgb(0x2B3A48);
        Button& b = o.addComponent<Button>();
        if (clicks) b.onClick.addListener([clicks] { ++*clicks; });
        return b;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) backend.step();
    }
    void press(Vec2 p) { backend.pointerPress(p), step(); }
    void move(Vec2 p) { backend.pointerMove(p), step(); }
    void release(Vec2 p) { backend.pointerRelease(p), step(); }
    void tap(Vec2 p) { press(p), release(p); }
    static Vec2 centre(const GameObject& o) { return uiScreenRect(o).center(); }
    void tap(const GameObject& o) { tap(centre(o)); }
    EventSystem& events() { return *EventSystem::of(scene); }
    const DrawList& draw() {
        backend.setDrawing(true);
        step();
        return backend.drawList();
    }

    Scene scene;
    HeadlessBackend backend;
    GameObject& root;
    Canvas& canvas;
};

}  // namespace ilavi::uitest
