// The real front end: a resizable, high-DPI window with a vsync renderer, or, on a machine
// without a GPU, frames drawn in memory straight into the window's surface. Each frame it starts
// the input frame, feeds SDL's events into it, ticks the engine with the measured frame time
// and draws the frame's draw list, the world layer through a LayerCache. A frame whose draw
// list is the same as the one on the screen is not drawn or presented at all (the window is
// drawn again when the system says its content was lost). Only this folder talks to SDL.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/render/DrawList.h"

namespace ilavi {

class FontLibrary;
class Input;
class Scene;

class SdlBackend {
public:
    struct WindowConfig {
        std::string title = "İl Avı";
        int width = 1280;  // window coordinates; on a high-DPI screen the picture has more pixels
        int height = 720;
        bool fullscreen = false;
    };

    explicit SdlBackend(Scene& scene);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and its renderer, to draw text with these fonts. It touches neither the
    // scene nor the fonts, so both may be busy on another thread meanwhile (the scene being
    // built, its text measured). False, with the reason, when there is no display or no renderer.
    bool open(const WindowConfig& config, std::shared_ptr<const FontLibrary> fonts, std::string& error);
    // Gives the scene its screen size and the fonts as its text metrics: after open, before run.
    void attachScene();

    // Called every frame after the events and before Engine::tick; returning false ends the
    // loop before that tick.
    using FrameHook = std::function<bool(Input&)>;
    // One frame of a loop (platform/loop/MainLoop), paced as the platform wants: on the desktop
    // by the display's vsync or by sleeping out a 60 Hz frame; in a browser by the page, which
    // calls it once an animation frame. False once the window closed or the hook said stop.
    bool pacedFrame(const FrameHook& hook = {});
    // One frame, unpaced: true when it drew and presented a picture. After the window closed or
    // the hook said stop, closed() is true and frames do nothing.
    bool frame(const FrameHook& hook = {});

    // Writes the last frame drawn as PNG, or BMP for a ".bmp" name (drawn again in memory by
    // the software renderer, so it is the same picture --headless gives).
    bool saveScreenshot(const std::string& path, std::string& error) const;
    // Resizes the window so its picture is this many pixels.
    void setPixelSize(int width, int height);

    Engine& engine() { return engine_; }
    bool closed() const { return closed_; }
    std::uint64_t frameCount() const { return frames_; }

    // Frames wait for this when the display gives no vsync (a virtual display, for example).
    static constexpr double kFallbackFrameSeconds = 1.0 / 60.0;
    // The longest frame time handed to the engine, so a stall does not jump the game ahead.
    static constexpr float kMaxFrameSeconds = 0.1f;

private:
    struct Impl;
    bool ready() const;  // open, with something to draw with
    bool vsync() const;  // presents wait for the display
    void updateSizes();
    void followBackLeavesGame();

    Scene& scene_;
    Engine engine_;
    DrawList drawList_;  // the frame on the screen
    DrawList next_;
    std::unique_ptr<Impl> impl_;
    bool closed_ = false;
    bool redraw_ = true;  // the screen's content must be drawn whatever the draw list says
    std::uint64_t frames_ = 0;
    std::uint64_t lastFrameAt_ = 0;  // performance counter at the last frame's start; 0 before it
};

}  // namespace ilavi
