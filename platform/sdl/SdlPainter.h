// Draws a frame's draw list with an SDL renderer, a window's or a software one: triangles
// through SDL_RenderGeometry (a mesh's made a chunk at a time as it is drawn, see
// MeshTriangles.h), pictures and text as textures kept between frames, clipping as a stack of
// rectangles. Text is drawn white and tinted, so a label that only changes colour or fades is
// not rendered again. The world layer is drawn through a LayerCache when one is on.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/TriangleRaster.h"

namespace ilavi {

class FontLibrary;
class LayerCache;

class SdlPainter {
public:
    // fonts may be nullptr (no text is drawn); both must outlive the painter. `memory` is the
    // surface a software renderer draws into: triangles and pictures then go straight into its
    // pixels (see TriangleRaster.h, PictureRaster.h) instead of through SDL.
    SdlPainter(SDL_Renderer* renderer, const FontLibrary* fonts, SDL_Surface* memory = nullptr);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Clears to the list's colour and draws its world layer and its commands (the caller presents).
    void paint(const DrawList& list);
    // Draws commands over what is there.
    void draw(const std::vector<DrawCommand>& commands);
    // Clears the screen to `color` but for `kept` (pixels), which is drawn over in full next.
    void clearAround(const SDL_Rect& kept, Color color);

    // Keeps the world layer between frames (see LayerCache.h) instead of drawing it every time.
    void setLayerCache(bool on);
    const LayerCache* layerCache() const { return cache_.get(); }
    LayerCache* layerCache() { return cache_.get(); }
    // Lets go of the textures of pictures nobody holds any more (paint does it each frame).
    void releaseUnusedPictures();

    // Pixel bytes of rendered text kept for later frames; 0 renders every label every time.
    void setTextCacheBytes(std::size_t bytes);
    static constexpr std::size_t kDefaultTextCacheBytes = 8u << 20;
    static constexpr std::size_t kMaxCachedTexts = 2048;

    // No label is rendered wider than this many pixels: past it the line is cut, so that no
    // text, however long, decides alone how large a picture is made of it.
    static constexpr int kMaxTextWidth = 8192;

    std::size_t cachedTextCount() const { return textLru_.size(); }
    std::size_t cachedTextBytes() const { return textBytes_; }
    std::size_t cachedPictureCount() const { return pictures_.size(); }
    // How many labels were rendered by SDL_ttf and how many came from the cache, so far.
    std::uint64_t textRenders() const { return textRenders_; }
    std::uint64_t textReuses() const { return textReuses_; }

private:
    struct TextKey {
        std::string text;
        int size;
        bool bold;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct TextEntry {
        TextKey key;
        SDL_Texture* texture = nullptr;  // white letters, tinted when drawn ...
        std::vector<std::uint8_t> mask;  // ... or, in memory, their coverage
        int w = 0, h = 0;
        std::size_t bytes = 0;
        int ascent = 0;  // of the face it was rendered with, for an underline
    };
    struct PictureEntry {
        std::weak_ptr<const Picture> picture;  // gone: the texture goes too
        SDL_Texture* texture;
    };

    // The memory surface's pixels within the current clip.
    PixelTarget target() const;
    void drawMesh(const DrawCommand& c);
    void drawTriangles(const Vertex* vertices, std::size_t count);
    void drawText(const DrawCommand& c);
    // The label rendered, from the cache or made now and cached; one too large for the cache
    // is left in `spare`. Null without a face.
    const TextEntry* textEntry(TextKey key, TextEntry& spare);
    void renderNewText(const std::vector<DrawCommand>& commands);
    void drawPicture(const DrawCommand& c);
    void pushClip(const Rect& r);
    void popClip();
    void applyClip();
    void trimTextCache();

    SDL_Renderer* renderer_;
    const FontLibrary* fonts_;
    SDL_Surface* memory_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<Vertex> meshScratch_;  // a mesh's triangles, a chunk at a time
    std::vector<SDL_Rect> clips_;
    std::list<TextEntry> textLru_;  // most recently drawn first
    std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash> textIndex_;
    std::size_t textBytes_ = 0;
    std::size_t textBudget_ = kDefaultTextCacheBytes;
    std::uint64_t textRenders_ = 0, textReuses_ = 0;
    std::unordered_map<std::uint64_t, PictureEntry> pictures_;
    std::unique_ptr<LayerCache> cache_;
    DrawList world_;  // the world layer's commands when there is no cache
};

}  // namespace ilavi
