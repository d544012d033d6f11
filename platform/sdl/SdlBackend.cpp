#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/engine/Scene.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/PageLink.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlTextInput.h"
#include "platform/sdl/SoftwareRenderer.h"

namespace ilavi {

namespace {

// Whether the machine seems to have a GPU: on a Linux desktop, a render node of the kernel's
// graphics drivers. Elsewhere one is taken for granted.
bool likelyGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

}  // namespace

struct SdlBackend::Impl {
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    bool noticeShown = false;            // a notice of the page covered the game at the last frame
    std::optional<bool> backLeavesGame;  // what the page was last told
    std::shared_ptr<const FontLibrary> fonts;
    std::unique_ptr<SdlPainter> painter;
    // With only SDL's software renderer, frames are drawn in memory as --headless draws them
    // (SDL's own software triangles leave seams) and shown through one streaming texture.
    std::unique_ptr<SoftwareRenderer> memory;
    SDL_Texture* frame = nullptr;
    // Without a GPU, frames are drawn straight into the window's own surface instead (see open).
    bool onSurface = false;
    SDL_Surface* surface = nullptr;  // the window's
    SDL_Renderer* surfaceRenderer = nullptr;
    SdlInput input;
    SdlTextInput textInput;

    // The window's surface, again after a resize; false when it is not 32-bit RGB.
    bool attachSurface() {
        painter.reset();
        if (surfaceRenderer) SDL_DestroyRenderer(surfaceRenderer);
        surfaceRenderer = nullptr;
        surface = SDL_GetWindowSurface(window);
        const SDL_PixelFormat* f = surface ? surface->format : nullptr;
        if (!f || f->BytesPerPixel != 4 || f->Rmask != 0x00FF0000u || f->Gmask != 0x0000FF00u || f->Bmask != 0x000000FFu)
            return false;
        surfaceRenderer = SDL_CreateSoftwareRenderer(surface);
        if (!surfaceRenderer) return false;
        painter = std::make_unique<SdlPainter>(surfaceRenderer, fonts.get(), surface);
        painter->setLayerCache(true);
        return true;
    }

    void present(const DrawList& list) {
        if (onSurface) {
            painter->paint(list);
            SDL_RenderFlush(surfaceRenderer);
            SDL_UpdateWindowSurface(window);
            return;
        }
        if (!memory) {
            painter->paint(list);
        } else if (memory->ok()) {
            memory->render(list);
            SDL_Surface* s = memory->surface();
            if (frame) SDL_UpdateTexture(frame, nullptr, s->pixels, s->pitch);
            SDL_RenderCopy(renderer, frame, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);
    }

    void pixelSize(int& w, int& h) const;

    void resizeMemory(int w, int h) {
        if (!memory || (memory->width() == w && memory->height() == h && frame)) return;
        memory->resize(w, h);
        if (frame) SDL_DestroyTexture(frame);
        frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    }

    ~Impl() {
        painter.reset();  // textures go before their renderer
        if (surfaceRenderer) SDL_DestroyRenderer(surfaceRenderer);
        if (frame) SDL_DestroyTexture(frame);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

SdlBackend::SdlBackend(Scene& scene) : scene_(scene), engine_(scene), impl_(std::make_unique<Impl>()) {}

SdlBackend::~SdlBackend() {
    // The scene may outlive the window; it must not keep measuring with fonts that are gone.
    if (impl_->fonts && &scene_.textMetrics() == impl_->fonts.get()) scene_.setTextMetrics(nullptr);
}

bool SdlBackend::open(const WindowConfig& config, std::shared_ptr<const FontLibrary> fonts, std::string& error) {
    impl_->fonts = std::move(fonts);
    // Touches arrive as touches (the first finger also drives the pointer, see SdlInput), so
    // SDL must not turn them into mouse events, nor the mouse into touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        return false;
    }
    impl_->sdlStarted = true;

    // With no GPU, SDL's renderers would draw through GL run on the processor by a JIT
    // compiler, which costs tens of milliseconds and tens of megabytes before the first frame.
    // The game then draws in memory itself, straight into the window's surface.
    const bool drawInMemory = !likelyGpu() && !SDL_getenv("SDL_RENDER_DRIVER");
    if (drawInMemory) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto makeWindow = [&](Uint32 extra) {
        return SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, flags | extra);
    };
#ifdef __EMSCRIPTEN__
    // A page draws through WebGL: SDL's renderer would make a window of any other kind again,
    // setting the canvas up a second time. Without WebGL the plain window is drawn in software.
    // The page gives the canvas its size, so the window has no smallest size of its own.
    impl_->window = makeWindow(SDL_WINDOW_OPENGL);
    if (!impl_->window) impl_->window = makeWindow(0);
#else
    impl_->window = makeWindow(0);
    if (impl_->window) SDL_SetWindowMinimumSize(impl_->window, 480, 270);
#endif
    if (!impl_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // Desktop SDL starts with text input on; it stays off until a field asks for it.
    SDL_StopTextInput();

    if (drawInMemory && impl_->attachSurface()) {
        impl_->onSurface = true;
        return true;
    }
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl_->renderer, &info);
    impl_->vsync = info.flags & SDL_RENDERER_PRESENTVSYNC;

    impl_->painter = std::make_unique<SdlPainter>(impl_->renderer, impl_->fonts.get());
    impl_->painter->setLayerCache(true);
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        impl_->memory = std::make_unique<SoftwareRenderer>(1, 1, impl_->fonts);
        impl_->memory->setLayerCache(true);
    }
    return true;
}

void SdlBackend::attachScene() {
    scene_.setTextMetrics(impl_->fonts.get());
    updateSizes();
}

void SdlBackend::Impl::pixelSize(int& w, int& h) const {
    if (onSurface) {
        w = surface ? surface->w : 0;
        h = surface ? surface->h : 0;
    } else {
        SDL_GetRendererOutputSize(renderer, &w, &h);
    }
}

void SdlBackend::updateSizes() {
    if (impl_->onSurface && !impl_->attachSurface()) {
        closed_ = true;  // nothing to draw into any more
        return;
    }
    int pw = 0, ph = 0, ww = 0, wh = 0;
    impl_->pixelSize(pw, ph);
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    if (pw <= 0 || ph <= 0) return;
    impl_->resizeMemory(pw, ph);
    scene_.setScreenSize(pw, ph);
    // SDL's window size is in points (CSS pixels in a page), its drawable in pixels.
    if (ww > 0 && wh > 0) scene_.setPixelRatio(std::min(static_cast<float>(pw) / ww, static_cast<float>(ph) / wh));
    impl_->input.setSizes(pw, ph, ww, wh);
}

void SdlBackend::followBackLeavesGame() {
    const bool leaves = scene_.input().backLeavesGame();
    if (impl_->backLeavesGame == leaves) return;
    page::tellBackLeavesGame(leaves);
    impl_->backLeavesGame = leaves;
}

bool SdlBackend::ready() const { return impl_->painter != nullptr; }

bool SdlBackend::vsync() const { return impl_->vsync; }

bool SdlBackend::frame(const FrameHook& hook) {
    if (!impl_->painter || closed_) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    // The first frame's time is none: the clock starts with the loop.
    const Uint64 last = lastFrameAt_ ? lastFrameAt_ : now;
    Input& in = scene_.input();
    in.beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
            closed_ = true;
        } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                 e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
            // A move to a screen of another density changes the pixels without a resize.
            updateSizes();
            redraw_ = true;
        } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                 e.window.event == SDL_WINDOWEVENT_RESTORED)) {
            redraw_ = true;
        } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
            // Target textures, the layer cache's among them, lost what they held.
            updateSizes();
            if (impl_->painter) {
                impl_->painter->setLayerCache(false);
                impl_->painter->setLayerCache(true);
            }
            redraw_ = true;
        } else {
            impl_->input.handle(e, in);
        }
    }
    if (closed_) return false;
    impl_->textInput.collect(in);
    // A notice of the page is no window event: it is asked for.
    const bool notice = page::noticeCoversGame();
    if (notice && !impl_->noticeShown) in.cover();
    impl_->noticeShown = notice;
    if (hook && !hook(in)) {
        closed_ = true;
        return false;
    }

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const float dt =
        std::clamp(static_cast<float>(static_cast<double>(now - last) / frequency), 0.0f, kMaxFrameSeconds);
    lastFrameAt_ = now;
    engine_.tick(dt);
    engine_.draw(next_);
    const bool drawn = redraw_ || !(next_ == drawList_);
    if (drawn) {
        std::swap(next_, drawList_);
        impl_->present(drawList_);
        redraw_ = false;
    }
    ++frames_;
    impl_->textInput.follow(in.textInput());
    followBackLeavesGame();
    return drawn;
}

bool SdlBackend::saveScreenshot(const std::string& path, std::string& error) const {
    SoftwareRenderer picture(scene_.screenWidth(), scene_.screenHeight(), impl_->fonts);
    if (!picture.ok()) {
        error = std::string("cannot draw the screenshot: ") + SDL_GetError();
        return false;
    }
    picture.render(drawList_);
    return picture.save(path, error);
}

void SdlBackend::setPixelSize(int width, int height) {
    if (!impl_->window || width <= 0 || height <= 0) return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    impl_->pixelSize(pw, ph);
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    const double sx = pw > 0 ? static_cast<double>(ww) / pw : 1.0, sy = ph > 0 ? static_cast<double>(wh) / ph : 1.0;
    SDL_SetWindowSize(impl_->window, static_cast<int>(width * sx + 0.5), static_cast<int>(height * sy + 0.5));
    updateSizes();
}

}  // namespace ilavi
