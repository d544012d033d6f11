// Keeps the world layer (the map, its labels, the sea behind) drawn in a picture somewhat larger
// than the screen, so that most frames only copy it. While the camera pans the picture moves;
// when the view reaches its edge it is moved back under the view, and only the strips that
// come into it are drawn. Things whose look changed (a province recoloured, a label turned on)
// are drawn again within their bounds in the same frame. While the zoom changes from frame to
// frame the picture is shown scaled, and drawn sharp again once the zoom holds still; zooming
// out past its edge draws straight onto the screen. On a large screen, where drawing a whole
// picture takes much of a frame, the picture of the zoom before is kept as well: zooming back
// out, it shows what the newer one does not reach, and a zoom that comes back to it shows it
// again; zooming out past both makes a picture that reaches twice as far as the view, and the
// frames after are shown from it.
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

    struct Counts {
        std::uint64_t fullRenders = 0;     // the whole picture drawn
        std::uint64_t partialRenders = 0;  // frames that drew part of it again
        std::uint64_t moves = 0;           // the picture moved back under the view
        std::uint64_t returns = 0;         // the zoom came back to the picture kept from before
        std::uint64_t scaledFrames = 0;    // shown scaled while the zoom changed
        std::uint64_t directFrames = 0;    // drawn straight onto the screen
        std::uint64_t pixelsDrawn = 0;     // pixels of the picture drawn again, all frames
    };
    const Counts& counts() const { return counts_; }

    // The picture reaches this share of the screen's width and height beyond each edge (and at
    // least 8 pixels): moving it back under the view is cheap, so a thin margin does, and the
    // picture costs little more memory than the screen.
    static constexpr float kMargin = 0.02f;
    // Screens of more pixels than this keep two pictures (a test may set it lower). Below it a
    // whole picture is quick to draw, and the memory of a second one counts for more.
    void setTwoPicturesAbove(long pixels) { twoPicturesAbove_ = pixels; }
    static constexpr long kTwoPicturesAbove = 1920L * 1080L;
    // A new picture puts the one before it aside, in place of the one aside already, unless
    // that one shows more than this many times as far across: it then serves zooming out
    // farther, as the one just before would serve coming back to its zoom.
    static constexpr float kFarther = 2.0f;
    // A picture made while zooming out, as none reached across the view, shows this many times
    // as far as the view: the frames after are shown from it until they pass it.
    static constexpr float kReach = 2.0f;
    // Above this share of the picture changed, all of it is drawn again.
    static constexpr float kMostlyChanged = 0.6f;

private:
    struct Store;
    bool prepare(int width, int height);
    // All of the picture drawn anew, centred on `center` at that zoom.
    void renderAll(const WorldLayer& layer, Vec2 center, Color clear, float pixelsPerUnit);
    bool twoPictures(const WorldView& view) const {
        return static_cast<long>(view.width) * static_cast<long>(view.height) > twoPicturesAbove_;
    }
    // The picture ready to be drawn anew, the one it showed set aside or not (see kFarther);
    // false when there is no memory for it.
    bool makeRoom(const WorldView& view);
    void render(const WorldLayer& layer, const std::vector<SDL_Rect>& areas, const WorldView& view, bool intoPicture,
                Color clear);
    bool moveUnder(const WorldView& view, std::vector<SDL_Rect>& dirty);
    // The texture picture moved by (dx, dy) pixels, through the spare texture; false when it
    // cannot be.
    bool shiftTexture(int dx, int dy);
    // What changed since a picture showing `drawn` was drawn, as pixel areas of `view`; false
    // when too much moved for areas to say it (the whole picture is then drawn again).
    bool changes(const WorldLayer& layer, const std::vector<WorldItem>& drawn, const WorldView& view,
                 std::vector<SDL_Rect>& out) const;
    void show(const WorldView& view, Color clear);
    // A frame while the zoom changes: the pictures kept, scaled, a new one when none reaches
    // across the view.
    void drawZooming(const WorldLayer& layer, Color clear, bool zoomingOut);
    // `part` of the view (pixels) from the picture `from`, scaled.
    void showScaled(const Store& from, const WorldView& view, const SDL_Rect& part);
    // The whole view drawn straight onto the screen.
    void drawDirect(const WorldLayer& layer, Color clear);
    // The screen cleared but for `kept`, which this frame's picture is about to cover.
    void clearAround(const SDL_Rect& kept, Color clear);

    SDL_Renderer* renderer_;
    const FontLibrary* fonts_;
    SDL_Surface* memory_;
    SdlPainter& screen_;
    std::unique_ptr<Store> store_;  // the picture at the zoom that held last
    std::unique_ptr<Store> other_;  // the one at a zoom before, kept for the way back
    SDL_Texture* spare_ = nullptr;  // what a texture picture is moved onto (see shiftTexture)
    int spareWidth_ = 0, spareHeight_ = 0;
    float lastPixelsPerUnit_ = 0;   // the previous frame's zoom
    long twoPicturesAbove_ = kTwoPicturesAbove;
    DrawList scratch_;
    Counts counts_;
};

}  // namespace ilavi
