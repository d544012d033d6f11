// Keeps the world layer (the map, its labels, the sea behind) drawn in a picture somewhat larger
// than the screen, so that most frames only copy it. While the camera pans the picture moves;
// when the view reaches its edge it is moved back under the view, and only the strips that
// come into it are drawn. Things whose look changed (a province recoloured, a label turned on)
// are drawn again within their bounds in the same frame. While the zoom changes from frame to
// frame the picture is shown scaled, and drawn sharp again once the zoom holds still.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/DrawList.h"

namespace ilavi {

class FontLibrary;
class SdlPainter;

class LayerCache {
public:
    // `screen` draws onto what the frame is shown from: `memory` when it is a surface in memory
    // (the picture is then kept in memory too), else the renderer's own target (the picture is
    // then a texture of that renderer).
    LayerCache(SDL_Renderer* renderer, const FontLibrary* fonts, SDL_Surface* memory, SdlPainter& screen);
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // Puts the layer on the screen target, and `clear` on the rest of it: the screen is not
    // cleared first, as nearly every frame covers all of it with the picture.
    void draw(const WorldLayer& layer, Color clear);
    // Forgets the picture: the next frame draws it anew.
    void invalidate() { valid_ = false; }

    struct Counts {
        std::uint64_t fullRenders = 0;     // the whole picture drawn
        std::uint64_t partialRenders = 0;  // frames that drew part of it again
        std::uint64_t moves = 0;           // the picture moved back under the view
        std::uint64_t scaledFrames = 0;    // shown scaled while the zoom changed
        std::uint64_t directFrames = 0;    // drawn straight onto the screen
        std::uint64_t pixelsDrawn = 0;     // pixels of the picture drawn again, all frames
    };
    const Counts& counts() const { return counts_; }

    // The picture reaches this share of the screen's width and height beyond each edge (and at
    // least 8 pixels): moving it back under the view is cheap, so a thin margin does, and the
    // picture costs little more memory than the screen.
    static constexpr float kMargin = 0.02f;
    // Above this share of the picture changed, all of it is drawn again.
    static constexpr float kMostlyChanged = 0.6f;

private:
    struct Store;
    bool prepare(int width, int height);
    void renderAll(const WorldLayer& layer, Vec2 center, Color clear);
    void render(const WorldLayer& layer, const std::vector<SDL_Rect>& areas, const WorldView& view, bool intoPicture,
                Color clear);
    bool moveUnder(const WorldView& view, std::vector<SDL_Rect>& dirty);
    // What changed since the picture was drawn, as pixel areas of `view`; false when too much
    // moved for areas to say it (the whole picture is then drawn again).
    bool changes(const WorldLayer& layer, const WorldView& view, std::vector<SDL_Rect>& out) const;
    void show(const WorldView& view, Color clear);
    void showScaled(const WorldView& view, Color clear);
    // The whole view drawn straight onto the screen.
    void drawDirect(const WorldLayer& layer, Color clear);
    // The screen cleared but for `kept`, which this frame's picture is about to cover.
    void clearAround(const SDL_Rect& kept, Color clear);

    SDL_Renderer* renderer_;
    const FontLibrary* fonts_;
    SDL_Surface* memory_;
    SdlPainter& screen_;
    std::unique_ptr<Store> store_;
    bool valid_ = false;
    WorldView picture_;              // how the picture sees the world
    Color clear_;                    // what it was cleared to
    std::vector<WorldItem> drawn_;   // the items as the picture shows them
    float lastPixelsPerUnit_ = 0;    // the previous frame's zoom
    DrawList scratch_;
    Counts counts_;
};

}  // namespace ilavi
