/*
 * Picks a file format from the end of the path and writes a surface's pixels in it. The PNG path
 * works on a converted copy, so the caller's surface keeps its own format, and encodes everything
 * in memory before the file is opened; a picture that cannot be encoded therefore leaves an
 * existing file as it was. Failures come back as false with a reason in `error`, which success
 * leaves untouched.
 */
#include "platform/sdl/Screenshot.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <memory>

#include "platform/render/PngWriter.h"

namespace ilavi {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Shorter names leave first, as `size() - 4` would wrap round; "Shot.BMP" gives ".bmp" and
// matches.
bool endsWithBmp(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // tolower is undefined for negative values, which a plain char can hold in a non-ASCII name.
    for (auto& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return tail == ".bmp";
}

}  // namespace

bool savePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface) {
        error = "no picture to write";
        return false;
    }
    // RGBA32 is the byte order R, G, B, A in memory on every machine, which is PNG's.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) {
        error = SDL_GetError();
        return false;
    }
    // The pitch goes along because a row in memory may be longer than width * 4 bytes.
    auto png = encodePng(rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels),
                         static_cast<std::size_t>(rgba->pitch));
    SDL_UnlockSurface(rgba.get());
    if (png.empty()) {
        error = "picture too large for PNG";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose stands first so that the file is closed after a short write too; it also reports
    // buffered bytes that failed to reach the disk.
    if (std::fclose(f) != 0 || !written) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool saveBmp(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface) {
        error = "no picture to write";
        return false;
    }
    if (SDL_SaveBMP(surface, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    return true;
}

bool saveScreenshot(SDL_Surface* surface, const std::string& path, std::string& error) {
    return endsWithBmp(path) ? saveBmp(surface, path, error) : savePng(surface, path, error);
}

}  // namespace ilavi
