// What an animator plays: named states (each a clip, events at its end and an optional state
// to go on to), bool parameters with their defaults, and transitions taken when a parameter has
// a given value. The first state is the entry state. One controller may serve many animators.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace ilavi {

class Animator;

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    // Called when the clip reaches its end (at every turn of a looping clip).
    std::vector<std::function<void(Animator&)>> onEnd;
    // State entered when the clip has ended; empty: stay on the end pose.
    std::string next;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string parameter;
    bool value = true;
    std::string to;
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::pair<std::string, bool>> parameters;

    AnimatorState& addState(std::string name, AnimationClip clip);
    AnimatorController& addBool(std::string name, bool defaultValue = false);
    AnimatorController& addTransition(std::string from, std::string parameter, bool value, std::string to);

    int indexOf(const std::string& name) const;
    bool animatesScale() const;
    bool animatesPosition() const;
    bool animatesAlpha() const;
    bool animatesColor() const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace ilavi
