// A clip: keyframed tracks over normalised time 0..1 of its duration. Tracks animate a value
// relative to the object's resting value, so one clip fits any object: scale multiplies the
// resting scale, position is an offset added to the resting position (anchored position for
// UI elements), alpha multiplies the resting alpha (the CanvasGroup's if the object has one,
// else its graphics' and sprites' colours), colour replaces the graphics' and sprites' colour.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Math.h"

namespace ilavi {

class GameObject;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };
float applyEase(Ease e, float t);

// The value at `time` (0..1); the ease of a key shapes the stretch that leads into it.
template <class T>
struct Keyframe {
    float time = 0;
    T value{};
    Ease ease = Ease::Linear;
};

struct AnimationClip {
    float duration = 0;  // seconds; 0 shows the end pose at once
    bool loop = false;
    std::vector<Keyframe<Vec2>> scale;
    std::vector<Keyframe<Vec2>> position;
    std::vector<Keyframe<float>> alpha;
    std::vector<Keyframe<Color>> color;
    // Anything else, called after the tracks with the object and the normalised time.
    std::function<void(GameObject&, float)> custom;

    bool animatesScale() const { return !scale.empty(); }
    bool animatesPosition() const { return !position.empty(); }
    bool animatesAlpha() const { return !alpha.empty(); }
    bool animatesColor() const { return !color.empty(); }
    // Takes the tracks this clip lacks from another (the longer duration is kept).
    AnimationClip& with(const AnimationClip& other);
};

float sampleTrack(const std::vector<Keyframe<float>>& keys, float t);
Vec2 sampleTrack(const std::vector<Keyframe<Vec2>>& keys, float t);
Color sampleTrack(const std::vector<Keyframe<Color>>& keys, float t);

}  // namespace ilavi
