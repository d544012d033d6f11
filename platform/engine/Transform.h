// Position and scale of an object, relative to its parent. Objects never rotate in this game.
#pragma once

#include "platform/engine/Math.h"

namespace ilavi {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    // World position: the parent's world position plus the local one scaled by the parent's world scale.
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 lossyScale() const;

    // Maps a point of this object's own space to world space and back.
    Vec2 toWorld(Vec2 local) const;
    Vec2 toLocal(Vec2 world) const;

    GameObject& gameObject() const { return *owner_; }

private:
    friend class GameObject;
    GameObject* owner_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace ilavi
