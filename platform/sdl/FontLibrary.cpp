#include "platform/sdl/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/SdlPaths.h"

namespace ilavi {

namespace {

constexpr const char* kRegularFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

}  // namespace

struct FontLibrary::Impl {
    struct File {
        const char* name;
        bool tried = false;
        std::vector<char> bytes;  // faces read from here, so it lives as long as they do
    };
    struct Face {
        int size;
        bool bold;
        TTF_Font* font;
        std::uint64_t lastUse;
    };

    std::string dir;
    bool ttfReady = false;
    File regular{kRegularFile, false, {}};
    File bold{kBoldFile, false, {}};
    std::vector<Face> faces;
    std::uint64_t uses = 0;
    // Widths already measured: layout asks for the same labels frame after frame.
    std::unordered_map<std::string, float> widths;
    static constexpr std::size_t kMaxWidths = 8192;

    ~Impl() {
        for (auto& f : faces) TTF_CloseFont(f.font);
        if (ttfReady) TTF_Quit();
    }

    bool load(File& file) {
        if (!file.tried) {
            file.tried = true;
            std::ifstream in(dir + file.name, std::ios::binary | std::ios::ate);
            const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
            if (size > 0) {
                file.bytes.resize(static_cast<std::size_t>(size));
                in.seekg(0);
                if (!in.read(file.bytes.data(), size)) file.bytes.clear();
            }
            if (file.bytes.empty())
                std::fprintf(stderr, "ilavi: font %s not found in %s; text is not drawn\n", file.name, dir.c_str());
        }
        return !file.bytes.empty();
    }

    TTF_Font* open(int size, bool wantBold) {
        ++uses;
        for (auto& f : faces)
            if (f.size == size && f.bold == wantBold) {
                f.lastUse = uses;
                return f.font;
            }
        if (!ttfReady) return nullptr;
        // Without the bold file, bold text is the regular face made bold by SDL_ttf.
        File* file = wantBold && load(bold) ? &bold : &regular;
        if (!load(*file)) return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size()));
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!font) return nullptr;
        if (wantBold && file == &regular) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (static_cast<int>(faces.size()) >= kMaxOpenFaces) {
            auto oldest = std::min_element(faces.begin(), faces.end(),
                                           [](const Face& a, const Face& b) { return a.lastUse < b.lastUse; });
            TTF_CloseFont(oldest->font);
            faces.erase(oldest);
        }
        faces.push_back({size, wantBold, font, uses});
        return font;
    }
};

FontLibrary::FontLibrary(std::string fontDir) : impl_(std::make_unique<Impl>()) {
    if (fontDir.empty()) fontDir = sdlBasePath();
    if (!fontDir.empty() && fontDir.back() != '/') fontDir += '/';
    impl_->dir = std::move(fontDir);
    impl_->ttfReady = TTF_Init() == 0;
}

FontLibrary::~FontLibrary() = default;

int FontLibrary::pixelSize(float size) {
    if (!(size > 0)) return 0;
    return static_cast<int>(std::lround(std::min(size, 1024.0f)));
}

bool FontLibrary::available() const { return impl_->ttfReady && impl_->load(impl_->regular); }

_TTF_Font* FontLibrary::face(int size, bool bold) const {
    if (size <= 0) return nullptr;
    return impl_->open(size, bold);
}

float FontLibrary::width(const std::string& utf8, float size, bool bold) const {
    if (utf8.empty()) return 0;
    const int px = pixelSize(size);
    std::string key = utf8;
    key += bold ? '\x01' : '\x02';
    key += std::to_string(px);
    if (auto it = impl_->widths.find(key); it != impl_->widths.end()) return it->second;
    TTF_Font* font = face(px, bold);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return estimate().width(utf8, size, bold);
    if (impl_->widths.size() >= Impl::kMaxWidths) impl_->widths.clear();
    impl_->widths.emplace(std::move(key), static_cast<float>(w));
    return static_cast<float>(w);
}

float FontLibrary::lineHeight(float size) const {
    TTF_Font* font = face(pixelSize(size), false);
    if (!font) return estimate().lineHeight(size);
    return static_cast<float>(TTF_FontLineSkip(font));
}

}  // namespace ilavi
