/*
 * Builds clips by filling keyframe tracks for scale, position or alpha, with key times given as
 * fractions from 0 to 1 of the clip's duration. An ease sits on the key that ends a stretch, so
 * the first key of a track carries none. The panel clips join a scale clip with a fade of the same
 * length, and the controller builders wrap finished clips in named states.
 */
#include "platform/anim/Clips.h"

#include <algorithm>
#include <memory>

namespace ilavi::clips {

AnimationClip pop(float duration, float from) {
    AnimationClip c;
    c.duration = duration;
    c.scale = {{0, {from, from}}, {1, {1, 1}, Ease::OutBack}};
    return c;
}

AnimationClip shrink(float duration, float to) {
    AnimationClip c;
    c.duration = duration;
    c.scale = {{0, {1, 1}}, {1, {to, to}, Ease::InQuad}};
    return c;
}

AnimationClip fade(float from, float to, float duration) {
    AnimationClip c;
    c.duration = duration;
    c.alpha = {{0, from}, {1, to, Ease::OutQuad}};
    return c;
}

AnimationClip slide(Vec2 offset, float duration, bool outward) {
    AnimationClip c;
    c.duration = duration;
    if (outward)
        c.position = {{0, {}}, {1, offset, Ease::InQuad}};
    else
        c.position = {{0, offset}, {1, {}, Ease::OutCubic}};
    return c;
}

AnimationClip riseAndFade(float rise, float duration) {
    AnimationClip c;
    c.duration = duration;
    c.position = {{0, {}}, {1, {0, rise}, Ease::OutQuad}};
    // The middle key holds alpha at 1 for the first 40% of the time, so fading starts only after
    // the rise is well under way.
    c.alpha = {{0, 1}, {0.4f, 1}, {1, 0, Ease::InQuad}};
    return c;
}

AnimationClip shake(float amplitude, float duration, int swings) {
    AnimationClip c;
    c.duration = duration;
    swings = std::max(1, swings);
    c.position.push_back({0, {}});
    for (int i = 0; i < swings; ++i) {
        // Dividing by swings + 1 leaves a longer last stretch for settling. With amplitude 10 and
        // 4 swings the peaks are 10, -7.5, 5 and -2.5 at times 0.1, 0.3, 0.5 and 0.7, then rest at
        // 1.
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(swings + 1);
        float side = i % 2 == 0 ? 1.0f : -1.0f;
        float damp = 1 - static_cast<float>(i) / static_cast<float>(swings);
        c.position.push_back({t, {side * amplitude * damp, 0}, Ease::InOutQuad});
    }
    c.position.push_back({1, {}, Ease::InOutQuad});
    return c;
}

AnimationClip pulse(float peak, float duration, int times) {
    AnimationClip c;
    c.duration = duration;
    times = std::max(1, times);
    c.scale.push_back({0, {1, 1}});
    // Each round ends at full size, where the next one starts: 2 times give peaks at 0.25 and 0.75
    // and full size at 0.5 and 1.
    for (int i = 0; i < times; ++i) {
        float start = static_cast<float>(i) / static_cast<float>(times);
        float step = 1.0f / static_cast<float>(times);
        c.scale.push_back({start + step / 2, {peak, peak}, Ease::OutQuad});
        c.scale.push_back({start + step, {1, 1}, Ease::InQuad});
    }
    return c;
}

AnimationClip panelOpen(float duration) {
    AnimationClip c = pop(duration, 0.9f);
    return c.with(fade(0, 1, duration));
}

AnimationClip panelClose(float duration) {
    AnimationClip c = shrink(duration, 0.9f);
    return c.with(fade(1, 0, duration));
}

AnimationClip endPose(AnimationClip clip) {
    clip.duration = 0;
    clip.loop = false;
    return clip;
}

AnimatorControllerPtr single(const std::string& state, AnimationClip clip) {
    auto c = std::make_shared<AnimatorController>();
    c->addState(state, std::move(clip));
    return c;
}

AnimatorController openClose(AnimationClip open, AnimationClip close, const std::string& parameter,
                             const std::string& openState, const std::string& closeState) {
    AnimatorController c;
    // Added first because the first state is the entry state. It takes a copy of `close`, so it
    // must also come before the move below.
    c.addState("closed", endPose(close));
    c.addState(openState, std::move(open));
    c.addState(closeState, std::move(close));
    c.addBool(parameter, false);
    c.addTransition("closed", parameter, true, openState);
    // Lets the panel open again while it is still closing.
    c.addTransition(closeState, parameter, true, openState);
    c.addTransition(openState, parameter, false, closeState);
    return c;
}

}  // namespace ilavi::clips
