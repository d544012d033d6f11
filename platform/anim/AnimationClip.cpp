/*
 * Works out the value of a track at a moment and merges clips. A sampleTrack overload finds the
 * two keys around the time, bends the progress between them with applyEase and mixes their values.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace ilavi {

float applyEase(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        // Overshoots before settling: t = 0.5 gives about 1.09, and t = 1 gives exactly 1.
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

namespace {

Vec2 mix(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
float mix(float a, float b, float t) { return lerp(a, b, t); }
Color mix(Color a, Color b, float t) { return lerp(a, b, t); }

// Keys must be in ascending time order. Times outside them hold the nearest end key. With keys 0
// at time 0 and 10 at time 0.5, t = 0.25 gives 5 if the second key is Linear and 2.5 if it is
// InQuad.
template <class T>
T sample(const std::vector<Keyframe<T>>& keys, float t) {
    if (keys.empty()) return T{};
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        if (t > b.time) continue;
        float span = b.time - a.time;
        float u = span > 0 ? (t - a.time) / span : 1;
        return mix(a.value, b.value, applyEase(b.ease, u));
    }
    return keys.back().value;
}

template <class T>
void append(std::vector<Keyframe<T>>& to, const std::vector<Keyframe<T>>& from) {
    if (to.empty()) to = from;
}

}  // namespace

float sampleTrack(const std::vector<Keyframe<float>>& keys, float t) { return sample(keys, t); }
Vec2 sampleTrack(const std::vector<Keyframe<Vec2>>& keys, float t) { return sample(keys, t); }
Color sampleTrack(const std::vector<Keyframe<Color>>& keys, float t) { return sample(keys, t); }

// Tracks run on normalised time, so one taken from a 0.2 s clip stretches to 0.5 s if that is the
// longer duration.
AnimationClip& AnimationClip::with(const AnimationClip& other) {
    duration = std::max(duration, other.duration);
    loop = loop || other.loop;
    append(scale, other.scale);
    append(position, other.position);
    append(alpha, other.alpha);
    append(color, other.color);
    if (!custom) custom = other.custom;
    return *this;
}

}  // namespace ilavi
