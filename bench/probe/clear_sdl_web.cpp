// The start benchmark's yardstick: a bare SDL2 page, built with the game's own flags, that only
// clears its canvas on every animation frame. It marks its first frame as the game's page does.
#include <SDL.h>
#include <emscripten.h>

namespace {

SDL_Renderer* renderer = nullptr;
bool drawn = false;

void frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 24, 64, 112, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (!drawn) EM_ASM({ window.ilaviFirstFrameAt = performance.now(); });
    drawn = true;
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare SDL2 web", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
