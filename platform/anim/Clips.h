// Ready-made clips and controllers for common motion: pops, fades, slides, shakes, pulses and
// panels opening and closing. Durations are seconds, and the caller's: how long the game's
// motions last is part of its look, which the scene holds.
#pragma once

#include <string>

#include "platform/anim/AnimatorController.h"

namespace ilavi::clips {

// Grows from `from` times its size to its full size, overshooting a little.
AnimationClip pop(float duration, float from = 0.85f);
// From fully shown to `to` times its size (a closing pop).
AnimationClip shrink(float duration, float to = 0.85f);
AnimationClip fade(float from, float to, float duration);
// Moves from an offset to its place (or from its place to an offset with `outward`).
AnimationClip slide(Vec2 offset, float duration, bool outward = false);
// Rises by `rise` units while fading out.
AnimationClip riseAndFade(float rise, float duration);
// Swings sideways, dying away, and ends at rest.
AnimationClip shake(float amplitude, float duration, int swings = 4);
// Swells to `peak` times its size and back, `times` times over the duration.
AnimationClip pulse(float peak, float duration, int times = 1);
// Panels: opening pops in and fades in; closing does the reverse.
AnimationClip panelOpen(float duration);
AnimationClip panelClose(float duration);
// Holds the end pose of `clip` from the first frame (a state to rest in).
AnimationClip endPose(AnimationClip clip);

// One state, entered (and so played) as soon as the animator wakes.
AnimatorControllerPtr single(const std::string& state, AnimationClip clip);
// A panel opened and closed by a bool: states "closed" (entry, the closing clip's end pose),
// `openState` and `closeState`; parameter true plays the opening, false the closing. Events
// for the end of the closing clip go on the returned controller's `closeState`.
AnimatorController openClose(AnimationClip open, AnimationClip close, const std::string& parameter = "open",
                             const std::string& openState = "open", const std::string& closeState = "close");

}  // namespace ilavi::clips
