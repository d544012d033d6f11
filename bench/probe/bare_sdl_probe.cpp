// The yardstick for the game's start time: a bare SDL2 program that opens a window the way the
// game does (same size and flags, and the same way of drawing: a vsync renderer, or, on a
// machine without a GPU, the window's own surface), clears it, presents one frame and exits.
// Time it from launch to its first picture side by side with `ilavi --frames 1`.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// As the game decides it (platform/sdl/SdlBackend.cpp).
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

int main(int, char**) {
    const bool drawInMemory = !likelyGpu() && !SDL_getenv("SDL_RENDER_DRIVER");
    if (drawInMemory) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_sdl_probe: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("probe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "bare_sdl_probe: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event e;
    SDL_Surface* surface = drawInMemory ? SDL_GetWindowSurface(window) : nullptr;
    if (surface) {
        while (SDL_PollEvent(&e)) {
        }
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x2C, 0x5F, 0x8A));
        SDL_UpdateWindowSurface(window);
    } else {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            std::fprintf(stderr, "bare_sdl_probe: %s\n", SDL_GetError());
            return 1;
        }
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 0x2C, 0x5F, 0x8A, 0xFF);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
