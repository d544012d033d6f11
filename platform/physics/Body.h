// A 2D physics body without gravity: velocity, mass, linear damping and forces. Integrated on
// each fixed step: v += F/m·h, then v *= 1/(1 + h·damping), then the object moves by v·h.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

enum class ForceMode {
    Force,    // continuous: acts for the next physics step
    Impulse,  // changes the velocity at once by F/m
};

class Body : public Component {
public:
    Vec2 velocity;
    float mass = 1;
    float linearDamping = 0;

    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // One physics step of length h.
    void integrate(float h);

private:
    Vec2 pendingForce_;
};

}  // namespace ilavi
