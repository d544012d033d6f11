// Hit shapes, bodies and the camera's screen/world mapping.
#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/Body.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"

using namespace ilavi;

namespace {

// A "C" shaped province: a 4×4 square with a notch cut into its right side.
std::vector<Vec2> notched() {
    // The ring lists its corners once and does not repeat the first point, so the last edge runs
    // from (0, 4) back to (0, 0). The notch is open to the right and covers x from 1 to 4 and y
    // from 1 to 3, leaving a spine one unit wide on the left.
    return {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {4, 3}, {4, 4}, {0, 4}};
}

// Counts presses and releases apart from each other, so a test can tell a release that arrived
// without a press, or a press that was never released.
class PressLog : public Behaviour {
public:
    void onPointerDown() override { ++downs; }
    void onPointerUp() override { ++ups; }
    int downs = 0, ups = 0;
};

// The backend is built on the scene, so the scene has to stay declared before it. The camera is
// only a pointer to a component that lives on an object of that scene, and it goes away with the
// scene.
struct World {
    Scene scene;
    HeadlessBackend backend{scene, 800, 600};
    Camera* camera;
    World() {
        auto& cam = scene.createObject("Main Camera");
        cam.transform().setLocalPosition({0, 0, -10});
        camera = &cam.addComponent<Camera>();
        camera->orthographicSize = 5;
        scene.setMainCamera(camera);
    }
    // The rings come in by value, so one test can pass the same square for several shapes. The
    // bounds are derived from the rings and must be computed again whenever the rings are
    // replaced.
    GameObject& shape(const std::string& name, std::vector<std::vector<Vec2>> rings, int order = 0) {
        auto& o = scene.createObject(name);
        auto& h = o.addComponent<HitShape>();
        h.shape.rings = std::move(rings);
        h.shape.computeBounds();
        h.order = order;
        o.addComponent<PressLog>();
        return o;
    }
    Vec2 screenOf(Vec2 world) const { return camera->worldToScreenPoint(world); }
};

}  // namespace

TEST(EnginePhysics, PointInConcavePolygonIsExactOnBothSidesOfTheNotch) {
    PolygonShape p;
    p.rings = {notched()};
    p.computeBounds();
    struct Case {
        Vec2 point;
        bool inside;
    };
    // (2, 2) and (3.9, 2) lie inside the bounding box of 0 to 4 but in the notch, so a test of the
    // bounds alone would get them wrong. The last two points sit 0.01 to the right and left of the
    // notch's inner edge at x = 1. No point lies exactly on an edge.
    for (Case c : {Case{{0.5f, 2}, true}, Case{{2, 2}, false}, Case{{3.9f, 2}, false}, Case{{2, 0.5f}, true},
                   Case{{2, 3.5f}, true}, Case{{4.5f, 2}, false}, Case{{-0.1f, 2}, false}, Case{{1.01f, 1.01f}, false},
                   Case{{0.99f, 1.01f}, true}})
        EXPECT_EQ(p.contains(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(EnginePhysics, HolesAndIslandsCountByEvenOdd) {
    PolygonShape p;
    // Nothing marks a ring as outer, hole or island; the number of rings around a point decides.
    // (5, 5) is in two rings, an even count, so it is outside; (21, 1) is in one, so inside; (15,
    // 1) is in none although the overall bounds reach from 0 to 22.
    p.rings = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}},  // outer
               {{4, 4}, {6, 4}, {6, 6}, {4, 6}},      // hole (a lake, or an enclosed province)
               {{20, 0}, {22, 0}, {22, 2}, {20, 2}}}; // island
    p.computeBounds();
    EXPECT_TRUE(p.contains({1, 1}));
    EXPECT_FALSE(p.contains({5, 5}));
    EXPECT_TRUE(p.contains({21, 1}));
    EXPECT_FALSE(p.contains({15, 1}));
}

TEST(EnginePhysics, ReleaseReachesTheShapeThatGotThePressWhereverThePointerIs) {
    World w;
    auto& a = w.shape("a", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}});
    auto& b = w.shape("b", {{{-3, 0}, {-1, 0}, {-1, 2}, {-3, 2}}});
    w.backend.step();
    w.backend.pointerPress(w.screenOf({1, 1}));
    w.backend.step();
    // The pointer is over b when the release comes, so b would count it if releases went by
    // position.
    w.backend.pointerMove(w.screenOf({-2, 1}));
    w.backend.step();
    w.backend.pointerRelease(w.screenOf({-2, 1}));
    w.backend.step();
    EXPECT_EQ(a.getComponent<PressLog>()->downs, 1);
    EXPECT_EQ(a.getComponent<PressLog>()->ups, 1);
    EXPECT_EQ(b.getComponent<PressLog>()->downs, 0);
    EXPECT_EQ(b.getComponent<PressLog>()->ups, 0);

    // A press on the sea reaches nobody.
    w.backend.pointerPress(w.screenOf({3.5f, 4}));
    w.backend.step();
    // This release happens over a, yet a's count must stay at the 1 from before, because a did not
    // get the press it belongs to.
    w.backend.pointerRelease(w.screenOf({1, 1}));
    w.backend.step();
    EXPECT_EQ(a.getComponent<PressLog>()->ups, 1);
}

TEST(EnginePhysics, TopmostShapeWinsAndInactiveShapesAreNotHit) {
    World w;
    // The three shapes cover the same area, so only order and age can decide. The test removes the
    // winner twice to uncover the next one: high, then later, then low.
    std::vector<std::vector<Vec2>> square{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    auto& low = w.shape("low", square, 0);
    auto& high = w.shape("high", square, 5);
    auto& later = w.shape("later", square, 0);
    w.backend.step();
    EXPECT_EQ(Physics::shapeAt(w.scene, {1, 1}), high.getComponent<HitShape>());
    high.setActive(false);
    EXPECT_EQ(Physics::shapeAt(w.scene, {1, 1}), later.getComponent<HitShape>()) << "on a tie the later one";
    // Here the component is switched off while its object stays active; above, the whole object
    // was inactive. Both must take a shape out of the search, and no frame runs in between.
    later.getComponent<HitShape>()->enabled = false;
    EXPECT_EQ(Physics::shapeAt(w.scene, {1, 1}), low.getComponent<HitShape>());
}

TEST(EnginePhysics, ShapesFollowTheirObjectsPositionAndScale) {
    World w;
    auto& parent = w.scene.createObject("map");
    parent.transform().setLocalScale({2, 2, 1});
    auto& s = w.shape("city", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    s.setParent(&parent);
    // The position is set after the parent, so it counts in the parent's space. The square then
    // covers x from (0 + 1) * 2 = 2 to (1 + 1) * 2 = 4 and y from 0 to 2. Without the parent's
    // scale it would cover (1.5, 0.5), which the second check rules out.
    s.transform().setLocalPosition({1, 0, 0});
    EXPECT_TRUE(s.getComponent<HitShape>()->containsWorldPoint({3.5f, 1.5f}));
    EXPECT_FALSE(s.getComponent<HitShape>()->containsWorldPoint({1.5f, 0.5f}));
}

TEST(EnginePhysics, BodyVelocityDecaysByDampingAndAContinuousForceActsForOneStep) {
    World w;
    auto& camObj = w.camera->gameObject();
    auto& body = camObj.addComponent<Body>();
    body.mass = 2;
    body.linearDamping = 0;
    w.backend.step(0.02f);
    body.addForce({10, 0});
    w.backend.step(0.02f);
    // Force over mass times the step: 10 / 2 * 0.02 = 0.1.
    EXPECT_FLOAT_EQ(body.velocity.x, 10 * 0.02f / 2);
    w.backend.step(0.02f);
    EXPECT_FLOAT_EQ(body.velocity.x, 0.1f) << "the force is gone after one step";

    body.linearDamping = 5;
    float before = body.velocity.x;
    float x0 = camObj.transform().position().x;
    w.backend.step(0.02f);
    // Damping divides the speed instead of subtracting from it: 0.1 / (1 + 0.1) is about 0.0909.
    // The position then moves by this new speed, not by the one from before the step.
    EXPECT_FLOAT_EQ(body.velocity.x, before / (1 + 0.02f * 5));
    EXPECT_FLOAT_EQ(camObj.transform().position().x, x0 + body.velocity.x * 0.02f);
    // An impulse changes the velocity at once, with no step and no time factor: 3 / 2 = 1.5.
    body.addForce({0, 3}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(body.velocity.y, 1.5f);
}

TEST(EnginePhysics, CameraMapsScreenAndWorldBothWays) {
    World w;  // 800×600, view half height 5: 60 px per unit
    w.camera->transform().setLocalPosition({2, 1, -10});
    Vec3 centre = w.camera->screenToWorldPoint({400, 300});
    // The result keeps the camera's own depth of -10, so callers that want a point on the map take
    // x and y only.
    EXPECT_EQ(centre, (Vec3{2, 1, -10}));
    Vec3 topLeft = w.camera->screenToWorldPoint({0, 0});
    // Screen y grows downwards and world y upwards, so the screen's origin is the upper left: x is
    // 2 - 6.67 = -4.67 and y is 1 + 5 = 6.
    EXPECT_FLOAT_EQ(topLeft.x, 2 - 400.0f / 60);
    EXPECT_FLOAT_EQ(topLeft.y, 1 + 5);
    Vec2 back = w.camera->worldToScreenPoint({topLeft.x, topLeft.y});
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}
