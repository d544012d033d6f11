// Draws a draw list into pixels in memory with SDL's software renderer: no window and no
// display needed (SDL's video system is never started). For --headless screenshots, script
// screenshots and tests that read pixels back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/DrawList.h"

struct SDL_Surface;

namespace ilavi {

class FontLibrary;
class SdlPainter;

class SoftwareRenderer {
public:
    // fonts: shared with whoever measures the scene's text, so layout matches the pixels;
    // nullptr opens its own from the program's folder.
    SoftwareRenderer(int width, int height, std::shared_ptr<const FontLibrary> fonts = nullptr);
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // False when the surface or the renderer could not be made (then render does nothing).
    bool ok() const;
    int width() const;
    int height() const;
    // A new size; the picture is cleared.
    void resize(int width, int height);
    void render(const DrawList& list);
    // Keeps the world layer between renders (see LayerCache.h): for a run of frames, not for a
    // single picture. Off at first; it stays as set across a resize.
    void setLayerCache(bool on);

    // The pixel at (x, y) as 0xRRGGBBAA; 0 outside the picture.
    std::uint32_t pixel(int x, int y) const;
    SDL_Surface* surface() const;
    // The painter behind it, with its caches (nullptr when not ok()).
    SdlPainter* painter() const;

    // Writes the picture as PNG, or as BMP when the name ends in ".bmp"; false with a reason.
    bool save(const std::string& path, std::string& error) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ilavi
