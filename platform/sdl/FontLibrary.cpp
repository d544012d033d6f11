#include "platform/sdl/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/AssetFolder.h"
#include "platform/sdl/SdlAssets.h"

namespace ilavi {

namespace {

constexpr const char* kRegularFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

}  // namespace

struct FontLibrary::Impl {
    // One face a file, set to whatever pixel size is asked for. A face's tables and hinting
    // state weigh far more than the glyphs of a size, and a face set to a size draws exactly
    // what one opened at that size would. Its file's bytes, cut to the game's letters, are
    // read once from the assets and held for as long as the face reads glyphs from them.
    struct Face {
        const char* file;
        bool tried = false;
        TTF_Font* font = nullptr;
        int size = 0;
    };

    std::shared_ptr<const Assets> assets;
    std::string missing;  // why there are no assets, when there are none
    std::unordered_map<std::string, std::vector<unsigned char>> files;  // by name; stable while faces use them
    bool ttfReady = false;
    Face regular{kRegularFile};
    Face bold{kBoldFile};
    Face madeBold{kRegularFile};  // without the bold file: the regular one made bold by SDL_ttf
    // Line spacing by pixel size, so layout, which asks every frame, does not resize a face.
    std::unordered_map<int, int> lineSkips;
    // Widths already measured: layout asks for the same labels frame after frame.
    std::unordered_map<std::string, float> widths;
    static constexpr std::size_t kMaxWidths = 8192;

    ~Impl() {
        for (Face* f : {&regular, &bold, &madeBold})
            if (f->font) TTF_CloseFont(f->font);
        if (ttfReady) TTF_Quit();
    }

    bool open(Face& f, int size, bool quiet = false) {
        if (!f.tried && ttfReady) {
            f.tried = true;
            std::string why = missing;
            const std::vector<unsigned char>* bytes = read(f.file, why);
            if (bytes) {
                SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
                f.font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
                if (!f.font) why = std::string(f.file) + " is no font SDL_ttf can read";
            }
            if (f.font)
                f.size = size;
            else if (!quiet)
                std::fprintf(stderr, "ilavi: font %s: %s; text is not drawn\n", f.file, why.c_str());
            if (f.font && &f == &madeBold) TTF_SetFontStyle(f.font, TTF_STYLE_BOLD);
        }
        return f.font != nullptr;
    }

    const std::vector<unsigned char>* read(const char* file, std::string& why) {
        if (auto it = files.find(file); it != files.end()) return &it->second;
        if (!assets) return nullptr;
        auto bytes = assets->read(file, why);
        if (!bytes || bytes->empty() || bytes->size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
        return &files.emplace(file, std::move(*bytes)).first->second;
    }

    TTF_Font* at(int size, bool wantBold) {
        Face* f = &regular;
        if (wantBold) f = open(bold, size) ? &bold : &madeBold;
        if (f == &madeBold && !open(regular, size)) return nullptr;
        if (!open(*f, size, f == &madeBold)) return nullptr;
        if (f->size != size) {
            if (TTF_SetFontSize(f->font, size) != 0) return nullptr;
            f->size = size;
        }
        return f->font;
    }
};

FontLibrary::FontLibrary(std::string fontDir)
    : FontLibrary(fontDir.empty() ? nullptr : std::make_shared<const AssetFolder>(std::move(fontDir))) {}

FontLibrary::FontLibrary(std::shared_ptr<const Assets> assets) : impl_(std::make_unique<Impl>()) {
    if (!assets) assets = openProgramAssets(impl_->missing);
    impl_->assets = std::move(assets);
    impl_->ttfReady = TTF_Init() == 0;
}

FontLibrary::~FontLibrary() = default;

int FontLibrary::pixelSize(float size) {
    if (!(size > 0)) return 0;
    return static_cast<int>(std::lround(std::min(size, 1024.0f)));
}

bool FontLibrary::available() const {
    Impl::Face& f = impl_->regular;
    return f.tried ? f.font != nullptr : impl_->at(16, false) != nullptr;
}

_TTF_Font* FontLibrary::face(int size, bool bold) const {
    if (size <= 0) return nullptr;
    return impl_->at(size, bold);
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
    const int px = pixelSize(size);
    if (auto it = impl_->lineSkips.find(px); it != impl_->lineSkips.end()) return static_cast<float>(it->second);
    TTF_Font* font = face(px, false);
    if (!font) return estimate().lineHeight(size);
    const int skip = TTF_FontLineSkip(font);
    impl_->lineSkips.emplace(px, skip);
    return static_cast<float>(skip);
}

}  // namespace ilavi
