/*
 * Turns forces into velocity, and velocity into movement of the object's world position.
 */
#include "platform/physics/Body.h"

#include "platform/engine/GameObject.h"

namespace ilavi {

void Body::addForce(Vec2 force, ForceMode mode) {
    if (mode == ForceMode::Impulse)
        velocity += force / mass;
    else
        pendingForce_ += force;
}

void Body::integrate(float h) {
    // Force 10 on mass 2 with h 0.02 adds 0.1.
    velocity += pendingForce_ * (h / mass);
    pendingForce_ = {};
    // With damping of zero or more the factor stays positive, so strong damping slows a body
    // without reversing it.
    velocity = velocity * (1.0f / (1.0f + h * linearDamping));
    if (velocity.x == 0 && velocity.y == 0) return;
    Vec3 p = transform().position();
    transform().setPosition({p.x + velocity.x * h, p.y + velocity.y * h, p.z});
}

}  // namespace ilavi
