// The scene keeps the list of active components of a type between lookups (the hit test of a
// tap uses it): the list must follow every change of the scene made after a lookup.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/Scene.h"
#include "platform/physics/HitShape.h"
#include "platform/physics/Physics.h"

using namespace ilavi;

namespace {

struct Map {
    Scene scene;
    GameObject& parent = scene.createObject("map");
    GameObject& a = square("a", parent, 0);
    GameObject& b = square("b", parent, 0);  // on top of a: later in the hierarchy

    GameObject& square(const std::string& name, GameObject& under, float x) {
        GameObject& o = scene.createObject(name, &under);
        o.transform().setLocalPosition({x, 0, 0});
        auto& h = o.addComponent<HitShape>();
        h.shape.rings = {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
        h.shape.computeBounds();
        return o;
    }
    // The name of the shape a tap at (1, 1) reaches, "" for none.
    std::string hit() {
        HitShape* s = Physics::shapeAt(scene, {1, 1});
        return s ? s->gameObject().name() : "";
    }
};

TEST(EngineComponentIndex, TheHitTestFollowsEveryChangeMadeAfterALookup) {
    const struct Case {
        const char* change;
        std::function<void(Map&)> act;
        const char* expected;
    } cases[] = {
        {"nothing", [](Map&) {}, "b"},
        {"the top shape switched off", [](Map& m) { m.b.setActive(false); }, "a"},
        {"their parent switched off", [](Map& m) { m.parent.setActive(false); }, ""},
        {"the top shape moved first among its siblings", [](Map& m) { m.b.setSiblingIndex(0); }, "a"},
        {"a new shape on top", [](Map& m) { m.square("c", m.parent, 0); }, "c"},
        {"a shape given to an object that had none",
         [](Map& m) {
             GameObject& d = m.scene.createObject("d");
             m.scene.activeComponents<HitShape>();  // looked up before the shape came
             auto& h = d.addComponent<HitShape>();
             h.shape.rings = {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
             h.shape.computeBounds();
         },
         "d"},
        {"the top shape moved under a switched-off object",
         [](Map& m) {
             GameObject& off = m.scene.createObject("off");
             off.setActive(false);
             m.b.setParent(&off);
         },
         "a"},
        {"the top shape destroyed, at the end of the frame",
         [](Map& m) {
             m.scene.destroy(m.b);
             m.scene.removeDestroyed();
         },
         "a"},
    };
    for (const Case& c : cases) {
        Map m;
        m.scene.load();
        ASSERT_EQ(m.hit(), "b");
        c.act(m);
        EXPECT_EQ(m.hit(), c.expected) << c.change;
    }
}

}  // namespace
