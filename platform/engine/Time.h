// The frame clock: the only notion of "now" the game has. Advanced by the engine, never read from the OS.
#pragma once

#include <cstdint>

namespace ilavi {

class Time {
public:
    // Seconds of game time since the scene started, as of this frame.
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    // Length of the last frame in seconds.
    float deltaTime() const { return deltaTime_; }
    // Length of one physics step (default 1/50 s).
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float h) { fixedDeltaTime_ = h; }
    std::uint64_t frameCount() const { return frameCount_; }

    void advance(float dt) {
        deltaTime_ = dt;
        time_ += dt;
        ++frameCount_;
    }

private:
    double time_ = 0;
    float deltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    std::uint64_t frameCount_ = 0;
};

}  // namespace ilavi
