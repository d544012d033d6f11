/*
 * Works out world position and scale on demand by walking up the parent chain. Nothing is cached,
 * so moving or rescaling a parent shows in its children at the next call. setPosition() solves the
 * same sum backwards for the local position, and the point mappings build on position() and
 * lossyScale().
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

namespace ilavi {

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (GameObject* p = owner_->parent(); p; p = p->parent()) {
        Vec3 ps = p->transform().localScale_;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

Vec3 Transform::position() const {
    GameObject* p = owner_->parent();
    if (!p) return localPosition_;
    Vec3 pp = p->transform().position();
    Vec3 ps = p->transform().lossyScale();
    // Parent at x 10 with world scale 2 and local x 3 gives 10 + 3·2 = 16.
    return {pp.x + localPosition_.x * ps.x, pp.y + localPosition_.y * ps.y, pp.z + localPosition_.z * ps.z};
}

void Transform::setPosition(Vec3 world) {
    GameObject* p = owner_->parent();
    if (!p) {
        localPosition_ = world;
        return;
    }
    Vec3 pp = p->transform().position();
    Vec3 ps = p->transform().lossyScale();
    // A parent scaled to zero on an axis has no inverse there, so the local coordinate becomes 0
    // and not infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localPosition_ = {div(world.x - pp.x, ps.x), div(world.y - pp.y, ps.y), div(world.z - pp.z, ps.z)};
}

Vec2 Transform::toWorld(Vec2 local) const {
    Vec3 p = position();
    Vec3 s = lossyScale();
    return {p.x + local.x * s.x, p.y + local.y * s.y};
}

Vec2 Transform::toLocal(Vec2 world) const {
    Vec3 p = position();
    Vec3 s = lossyScale();
    return {s.x == 0 ? 0 : (world.x - p.x) / s.x, s.y == 0 ? 0 : (world.y - p.y) / s.y};
}

}  // namespace ilavi
