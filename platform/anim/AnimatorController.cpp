/*
 * Fills and searches the controller's lists, whose order matters: Animator starts at index 0 and
 * takes the first transition that applies.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace ilavi {

// The reference points into the states vector, so the next addState() may invalidate it; set onEnd
// and next before adding another.
AnimatorState& AnimatorController::addState(std::string name, AnimationClip clip) {
    states.push_back({std::move(name), std::move(clip), {}, {}});
    return states.back();
}

AnimatorController& AnimatorController::addBool(std::string name, bool defaultValue) {
    parameters.emplace_back(std::move(name), defaultValue);
    return *this;
}

AnimatorController& AnimatorController::addTransition(std::string from, std::string parameter, bool value,
                                                      std::string to) {
    transitions.push_back({std::move(from), std::move(parameter), value, std::move(to)});
    return *this;
}

// The first of duplicate names wins; -1 means no such state.
int AnimatorController::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// One state with the track is enough: Animator then stores a rest value and holds it in the states
// that lack one.
bool AnimatorController::animatesScale() const {
    return std::any_of(states.begin(), states.end(), [](auto& s) { return s.clip.animatesScale(); });
}
bool AnimatorController::animatesPosition() const {
    return std::any_of(states.begin(), states.end(), [](auto& s) { return s.clip.animatesPosition(); });
}
bool AnimatorController::animatesAlpha() const {
    return std::any_of(states.begin(), states.end(), [](auto& s) { return s.clip.animatesAlpha(); });
}
bool AnimatorController::animatesColor() const {
    return std::any_of(states.begin(), states.end(), [](auto& s) { return s.clip.animatesColor(); });
}

}  // namespace ilavi
