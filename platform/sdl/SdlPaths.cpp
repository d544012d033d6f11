/*
 * Copies each path SDL allocates into a std::string and frees the original, turning a null result
 * into an empty string.
 */
#include "platform/sdl/SdlPaths.h"

#include <SDL.h>

namespace ilavi {

namespace {

std::string take(char* path) {
    if (!path) return {};
    std::string out = path;
    SDL_free(path);
    return out;
}

}  // namespace

std::string sdlPrefPath(const char* org, const char* app) { return take(SDL_GetPrefPath(org, app)); }

std::string sdlBasePath() { return take(SDL_GetBasePath()); }

}  // namespace ilavi
