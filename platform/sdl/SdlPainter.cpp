#include "platform/sdl/SdlPainter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/TriangleRaster.h"

namespace ilavi {

namespace {

Uint8 channel(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// Rounding both edges (rather than the origin and the size) keeps neighbouring rectangles
// touching without a gap or an overlap.
SDL_Rect pixelRect(const Rect& r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

std::size_t SdlPainter::TextKeyHash::operator()(const TextKey& k) const {
    return std::hash<std::string>()(k.text) ^ (static_cast<std::size_t>(k.size) * 2654435761u) ^ (k.bold ? 0x9E37u : 0);
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, const FontLibrary* fonts, SDL_Surface* memory)
    : renderer_(renderer), fonts_(fonts), memory_(memory) {}

SdlPainter::~SdlPainter() {
    for (auto& e : textLru_) SDL_DestroyTexture(e.texture);
    for (auto& [id, e] : pictures_) SDL_DestroyTexture(e.texture);
}

void SdlPainter::setTextCacheBytes(std::size_t bytes) {
    textBudget_ = bytes;
    trimTextCache();
}

void SdlPainter::paint(const DrawList& list) {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color clear = toSdl(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    for (const DrawCommand& c : list.commands) {
        using Kind = DrawCommand::Kind;
        if (c.kind == Kind::PushClip) {
            pushClip(c.rect);
            continue;
        }
        if (c.kind == Kind::PopClip) {
            popClip();
            continue;
        }
        // SDL treats an empty clip rectangle as no clipping at all, so nothing may be drawn
        // while the clip is empty.
        if (!clips_.empty() && (clips_.back().w == 0 || clips_.back().h == 0)) continue;
        switch (c.kind) {
            case Kind::Triangles: drawTriangles(c.vertices); break;
            case Kind::Text: drawText(c); break;
            case Kind::Picture: drawPicture(c); break;
            default: break;
        }
    }
    if (!clips_.empty()) {
        clips_.clear();
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    dropUnusedPictures();
}

void SdlPainter::drawTriangles(const std::vector<Vertex>& vertices) {
    if (memory_) {
        SDL_RenderFlush(renderer_);  // what was queued before lands first
        PixelTarget t{static_cast<std::uint32_t*>(memory_->pixels), memory_->pitch, memory_->w, memory_->h,
                      0, 0, memory_->w, memory_->h};
        if (!clips_.empty()) {
            const SDL_Rect& c = clips_.back();
            t.clipX0 = c.x;
            t.clipY0 = c.y;
            t.clipX1 = c.x + c.w;
            t.clipY1 = c.y + c.h;
        }
        fillTriangles(t, vertices.data(), vertices.size());
        return;
    }
    scratch_.clear();
    scratch_.reserve(vertices.size());
    const std::size_t whole = vertices.size() - vertices.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        const Vertex* t = &vertices[i];
        if (!finite(t[0].position) || !finite(t[1].position) || !finite(t[2].position)) continue;
        for (int k = 0; k < 3; ++k)
            scratch_.push_back({{t[k].position.x, t[k].position.y}, toSdl(t[k].color), {0, 0}});
    }
    if (!scratch_.empty())
        SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), static_cast<int>(scratch_.size()), nullptr, 0);
}

void SdlPainter::drawText(const DrawCommand& c) {
    if (c.text.empty() || !fonts_ || c.color.a <= 0) return;
    const int size = FontLibrary::pixelSize(c.fontSize);
    TTF_Font* font = fonts_->face(size, c.bold);
    if (!font) return;

    TextKey key{c.text, size, c.bold};
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool cached = false;
    if (auto it = textIndex_.find(key); it != textIndex_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        texture = it->second->texture;
        w = it->second->w;
        h = it->second->h;
        cached = true;
        ++textReuses_;
    } else {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, c.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return;
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        w = surface->w;
        h = surface->h;
        SDL_FreeSurface(surface);
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        ++textRenders_;
        const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        if (bytes <= textBudget_) {
            textLru_.push_front({std::move(key), texture, w, h, bytes});
            textIndex_.emplace(textLru_.front().key, textLru_.begin());
            textBytes_ += bytes;
            cached = true;
        }
    }

    const SDL_Color col = toSdl(c.color);
    SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(texture, col.a);
    const SDL_Rect dst{static_cast<int>(std::lround(c.rect.x)), static_cast<int>(std::lround(c.rect.y)), w, h};
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);

    if (c.underline) {
        // Just under the baseline, about as thick as a stem of the face.
        const int thickness = std::max(1, static_cast<int>(std::lround(size / 14.0)));
        const int gap = std::max(1, static_cast<int>(std::lround(size / 12.0)));
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        const SDL_Rect line{dst.x, dst.y + TTF_FontAscent(font) + gap - thickness / 2, w, thickness};
        SDL_RenderFillRect(renderer_, &line);
    }

    if (!cached) SDL_DestroyTexture(texture);
    trimTextCache();
}

void SdlPainter::trimTextCache() {
    while (!textLru_.empty() && (textBytes_ > textBudget_ || textLru_.size() > kMaxCachedTexts)) {
        TextEntry& last = textLru_.back();
        textIndex_.erase(last.key);
        textBytes_ -= last.bytes;
        SDL_DestroyTexture(last.texture);
        textLru_.pop_back();
    }
}

void SdlPainter::drawPicture(const DrawCommand& c) {
    const Picture* p = c.picture.get();
    if (!p || p->width <= 0 || p->height <= 0 ||
        p->pixels.size() != static_cast<std::size_t>(p->width) * static_cast<std::size_t>(p->height))
        return;
    auto it = pictures_.find(p->id);
    if (it == pictures_.end()) {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, p->width, p->height);
        if (!texture) return;
        SDL_UpdateTexture(texture, nullptr, p->pixels.data(), p->width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        it = pictures_.emplace(p->id, PictureEntry{c.picture, texture}).first;
    }
    const SDL_Color tint = toSdl(c.color);
    SDL_SetTextureColorMod(it->second.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(it->second.texture, tint.a);
    const SDL_FRect dst{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
    SDL_RenderCopyF(renderer_, it->second.texture, nullptr, &dst);
}

void SdlPainter::dropUnusedPictures() {
    std::erase_if(pictures_, [](auto& entry) {
        if (!entry.second.picture.expired()) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void SdlPainter::pushClip(const Rect& r) {
    SDL_Rect rect = pixelRect(r);
    if (!clips_.empty()) {
        SDL_Rect inner;
        if (SDL_IntersectRect(&clips_.back(), &rect, &inner))
            rect = inner;
        else
            rect = {0, 0, 0, 0};
    }
    clips_.push_back(rect);
    applyClip();
}

void SdlPainter::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

void SdlPainter::applyClip() {
    if (clips_.empty() || clips_.back().w == 0 || clips_.back().h == 0)
        SDL_RenderSetClipRect(renderer_, nullptr);
    else
        SDL_RenderSetClipRect(renderer_, &clips_.back());
}

}  // namespace ilavi
