/*
 * Advances bodies by one step and turns the pointer's press and release into calls on the
 * behaviours of the object that was hit. A press is converted to world units, matched to a shape
 * and remembered by its object's id. The release looks that id up again, so no pointer is held
 * between frames.
 */
#include "platform/physics/Physics.h"

#include <vector>

#include "platform/engine/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"

namespace ilavi {

void Physics::step(Scene& scene, float h) {
    // A copy: moving a body changes nothing the list follows, but stay safe from what might.
    const std::vector<Body*> bodies = scene.activeComponents<Body>();
    for (Body* b : bodies) b->integrate(h);
}

HitShape* Physics::shapeAt(Scene& scene, Vec2 world) {
    HitShape* best = nullptr;
    for (HitShape* s : scene.activeComponents<HitShape>()) {
        if (!s->enabled) continue;
        // Equal orders pass, so the later shape wins: with orders 2, 0, 2 all under the point, the
        // third is returned.
        if (best && s->order < best->order) continue;
        if (s->containsWorldPoint(world)) best = s;
    }
    return best;
}

HitShape* Physics::shapeForPress(Scene& scene, Vec2 world, float pixelsPerUnit) {
    if (HitShape* s = shapeAt(scene, world)) return s;
    // Negated so that NaN is refused too, before the division below.
    if (!(pixelsPerUnit > 0)) return nullptr;
    // Between two shapes the sea is nobody's: a press there would as often mean either.
    HitShape* only = nullptr;
    for (HitShape* s : scene.activeComponents<HitShape>()) {
        // Points become pixels, then world units: a reach of 10 at ratio 2 and 40 pixels per unit
        // is 0.5.
        if (!s->enabled || !(s->reachPoints > 0) ||
            !s->withinWorldDistance(world, s->reachPoints * scene.pixelRatio() / pixelsPerUnit))
            continue;
        if (only) return nullptr;
        only = s;
    }
    return only;
}

namespace {
template <class Fn>
void tellBehaviours(GameObject& o, Fn fn) {
    for (Behaviour* b : o.getComponents<Behaviour>())
        if (b->isActiveAndEnabled()) fn(*b);
}
}  // namespace

void Physics::routePointer(Scene& scene) {
    const Input& in = scene.input();
    Camera* cam = scene.mainCamera();
    if (in.pointerDown() && !in.pointerTaken() && cam) {
        Vec3 w = cam->screenToWorldPoint(in.pointerPosition());
        HitShape* s = shapeForPress(scene, {w.x, w.y}, cam->pixelsPerUnit());
        pressedObject_ = s ? s->gameObject().id() : 0;
        if (s) tellBehaviours(s->gameObject(), [](Behaviour& b) { b.onPointerDown(); });
    }
    if (in.pointerUp() && pressedObject_) {
        GameObject* o = scene.objectById(pressedObject_);
        // Cleared even when the release is not delivered, so one press gives at most one release.
        pressedObject_ = 0;
        if (o && !o->destroyed() && o->activeInHierarchy() && !in.pointerTaken())
            tellBehaviours(*o, [](Behaviour& b) { b.onPointerUp(); });
    }
}

}  // namespace ilavi
