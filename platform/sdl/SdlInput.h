// Turns SDL events into the frame's Input. The left mouse button is the primary pointer;
// fingers are touches in pixels, and the first finger down also drives the primary pointer,
// while SDL's own mouse events made from touches are dropped so a tap is not seen twice. A
// window minimised, hidden or left for another covers the game.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/input/Input.h"

namespace ilavi {

class SdlInput {
public:
    // The drawable's size in pixels and in window coordinates (they differ on high-DPI screens).
    void setSizes(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);
    // Feeds one event into the input; true when it was input at all.
    bool handle(const SDL_Event& e, Input& in);

    // One wheel notch on the axis the game reads.
    static constexpr float kWheelPerNotch = 0.1f;

private:
    Vec2 fromWindow(float x, float y) const { return {x * scaleX_, y * scaleY_}; }
    Vec2 fromTouch(float x, float y) const { return {x * pixelWidth_, y * pixelHeight_}; }

    float scaleX_ = 1, scaleY_ = 1;
    float pixelWidth_ = 1280, pixelHeight_ = 720;
    std::optional<SDL_FingerID> primaryFinger_;
};

}  // namespace ilavi
