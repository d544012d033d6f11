// The game's two faces, DejaVu Sans regular and bold, through SDL_ttf. Each is opened once, the
// first time text needs it, and set to the pixel size each text asks for; glyphs are read from
// the font's bytes, taken once from the game's assets, as they are needed. It also measures
// text for layout (installed on the scene as its TextMetrics). One thread at a time: the game
// builds its scene with it on one thread and then draws with it on another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/TextMetrics.h"

struct _TTF_Font;  // SDL_ttf's TTF_Font

namespace ilavi {

class Assets;

class FontLibrary : public TextMetrics {
public:
    // The faces are DejaVuSans.ttf and DejaVuSans-Bold.ttf of the assets; none given: the
    // program's own (openProgramAssets), where the build and the install put them.
    explicit FontLibrary(std::shared_ptr<const Assets> assets);
    // The faces from the files of a folder; empty: the program's own assets.
    explicit FontLibrary(std::string fontDir = {});
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    float width(const std::string& utf8, float size, bool bold) const override;
    float lineHeight(float size) const override;

    // Whether the regular face loads; without it text is measured by the estimate and not drawn.
    bool available() const;
    // The face set to a pixel size, or nullptr without fonts. Valid until the next call, which
    // may set it to another size.
    _TTF_Font* face(int pixelSize, bool bold) const;
    // The pixel size a draw-list size is drawn at.
    static int pixelSize(float size);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ilavi
