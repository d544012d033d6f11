// Ready-made clips and controllers for the game's motion, with the durations of its look:
// button pop 120 ms, panel slide 200 ms, info panel open 250 ms, wrong-answer shake 300 ms,
// the penalty label rising and fading 800 ms, a found province's pulse 400 ms.
#pragma once

#include <string>

#include "platform/anim/AnimatorController.h"

namespace ilavi::clips {

// Grows from `from` times its size to its full size, overshooting a little.
AnimationClip pop(float duration = 0.12f, float from = 0.85f);
// From fully shown to `to` times its size (a closing pop).
AnimationClip shrink(float duration = 0.12f, float to = 0.85f);
AnimationClip fade(float from, float to, float duration = 0.2f);
// Moves from an offset to its place (or from its place to an offset with `outward`).
AnimationClip slide(Vec2 offset, float duration = 0.2f, bool outward = false);
// Rises by `rise` units while fading out (the "+5" penalty label).
AnimationClip riseAndFade(float rise = 80, float duration = 0.8f);
// Swings sideways, dying away, and ends at rest.
AnimationClip shake(float amplitude = 18, float duration = 0.3f, int swings = 4);
// Swells to `peak` times its size and back, `times` times over the duration.
AnimationClip pulse(float peak = 1.15f, float duration = 0.4f, int times = 1);
// Panels: opening pops in and fades in (250 ms); closing does the reverse (200 ms).
AnimationClip panelOpen(float duration = 0.25f);
AnimationClip panelClose(float duration = 0.2f);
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
