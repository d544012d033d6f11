/*
 * Draws frames into a surface in memory, with no window, so that its pixels can be read or saved.
 * The surface, the SDL renderer over it and the painter are made together and replaced together
 * when the size changes; the fonts and the layer cache setting outlast them. If making them stops
 * partway there is no painter, and a frame is then skipped.
 */
#include "platform/sdl/SoftwareRenderer.h"

#include <SDL.h>

#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlPainter.h"

namespace ilavi {

struct SoftwareRenderer::Impl {
    std::shared_ptr<const FontLibrary> fonts;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    // Kept here because a resize makes a new painter, which has to be given the setting again.
    bool layerCache = false;

    void make(int w, int h) {
        release();
        if (w <= 0 || h <= 0) return;
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) return;
        painter = std::make_unique<SdlPainter>(renderer, fonts.get(), surface);
        painter->setLayerCache(layerCache);
    }

    // Takes the parts down in reverse order of making, since the renderer draws into the surface.
    // Clearing the pointers lets it run again, from make or the destructor.
    void release() {
        painter.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
    }

    ~Impl() { release(); }
};

SoftwareRenderer::SoftwareRenderer(int width, int height, std::shared_ptr<const FontLibrary> fonts)
    : impl_(std::make_unique<Impl>()) {
    // The painter gets only a bare pointer, so this shared one keeps the fonts alive across
    // resizes.
    impl_->fonts = fonts ? std::move(fonts) : std::make_shared<const FontLibrary>();
    impl_->make(width, height);
}

SoftwareRenderer::~SoftwareRenderer() = default;

bool SoftwareRenderer::ok() const { return impl_->painter != nullptr; }
int SoftwareRenderer::width() const { return impl_->surface ? impl_->surface->w : 0; }
int SoftwareRenderer::height() const { return impl_->surface ? impl_->surface->h : 0; }
SDL_Surface* SoftwareRenderer::surface() const { return impl_->surface; }
SdlPainter* SoftwareRenderer::painter() const { return impl_->painter.get(); }

void SoftwareRenderer::resize(int width, int height) {
    if (width == this->width() && height == this->height()) return;
    impl_->make(width, height);
}

void SoftwareRenderer::setLayerCache(bool on) {
    impl_->layerCache = on;
    if (impl_->painter) impl_->painter->setLayerCache(on);
}

void SoftwareRenderer::render(const DrawList& list) {
    if (!ok()) return;
    impl_->painter->paint(list);
    SDL_RenderPresent(impl_->renderer);  // the software renderer draws queued commands here
}

std::uint32_t SoftwareRenderer::pixel(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    // Rows are pitch bytes apart, which may be more than width * 4.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    std::uint32_t argb;
    SDL_memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    // Turns ARGB into RGBA: 0xFF112233 gives 0x11223300 | 0xFF = 0x112233FF.
    return (argb << 8) | (argb >> 24);
}

bool SoftwareRenderer::save(const std::string& path, std::string& error) const {
    return saveScreenshot(impl_->surface, path, error);
}

}  // namespace ilavi
