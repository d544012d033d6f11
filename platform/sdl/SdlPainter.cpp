#include "platform/sdl/SdlPainter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "platform/render/MeshTriangles.h"
#include "platform/render/PictureRaster.h"
#include "platform/render/RingRaster.h"
#include "platform/render/TriangleRaster.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/LayerCache.h"
#include "platform/ui/Utf8.h"

namespace ilavi {

namespace {

// The first test is written as a negation so that NaN gives 0 too. 0.5 gives 128.
Uint8 channel(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// Rounding both edges (rather than the origin and the size) keeps neighbouring rectangles
// touching without a gap or an overlap.
SDL_Rect pixelRect(const Rect& r) {
    // With x = 0.4 and w = 10.2 the edges round to 0 and 11, and a neighbour starting at 10.6
    // starts at 11 as well. A negative size becomes an empty rectangle.
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// Size and weight are mixed in so that one word used in several sizes does not pile up in one
// bucket.
std::size_t SdlPainter::TextKeyHash::operator()(const TextKey& k) const {
    return std::hash<std::string>()(k.text) ^ (static_cast<std::size_t>(k.size) * 2654435761u) ^ (k.bold ? 0x9E37u : 0);
}

// The three pointers are borrowed and must outlive the painter, whose destructor still destroys
// textures of this renderer. A non-null memory selects the direct pixel route and has to be the
// surface the renderer draws into, as both add to the same frame.
SdlPainter::SdlPainter(SDL_Renderer* renderer, const FontLibrary* fonts, SDL_Surface* memory)
    : renderer_(renderer), fonts_(fonts), memory_(memory) {}

SdlPainter::~SdlPainter() {
    cache_.reset();  // it may draw through this painter's textures
    for (auto& e : textLru_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [id, e] : pictures_) SDL_DestroyTexture(e.texture);
}

// Takes effect at once: a smaller budget drops the least recently used labels before this returns.
void SdlPainter::setTextCacheBytes(std::size_t bytes) {
    textBudget_ = bytes;
    trimTextCache();
}

// Turning it on again keeps the existing cache and what it holds. Turning it off frees it, and
// paint() then draws the world anew each time.
void SdlPainter::setLayerCache(bool on) {
    if (!on)
        cache_.reset();
    else if (!cache_)
        cache_ = std::make_unique<LayerCache>(renderer_, fonts_, memory_, *this);
}

void SdlPainter::paint(const DrawList& list) {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (list.world.on && cache_) {
        cache_->draw(list.world, list.clearColor);  // clears what its picture leaves
    } else {
        // An empty kept rectangle meets nothing, so the whole target is cleared.
        clearAround({0, 0, 0, 0}, list.clearColor);
        if (list.world.on) {
            const WorldView& v = list.world.view;
            world_.clear();
            list.world.draw(v, {0, 0, static_cast<float>(v.width), static_cast<float>(v.height)}, world_);
            draw(world_.commands);
        }
    }
    draw(list.commands);
    releaseUnusedPictures();
}

// Fills all but the kept rectangle, which the caller covers itself. On a 100x50 screen with {10,
// 5, 80, 40} kept, the strips are 100x5 above and below and 10x40 at each side, with no overlap.
void SdlPainter::clearAround(const SDL_Rect& kept, Color color) {
    const SDL_Color c = toSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &viewport);
    // Starts at 0, 0 whatever the viewport's origin, because SDL's drawing coordinates are
    // relative to the viewport.
    const SDL_Rect screen{0, 0, viewport.w, viewport.h};
    SDL_Rect k;
    if (!SDL_IntersectRect(&kept, &screen, &k)) {
        SDL_RenderClear(renderer_);
        return;
    }
    // The strips above and below the kept rectangle, and those left and right of it.
    const SDL_Rect strips[] = {{0, 0, screen.w, k.y},
                               {0, k.y + k.h, screen.w, screen.h - k.y - k.h},
                               {0, k.y, k.x, k.h},
                               {k.x + k.w, k.y, screen.w - k.x - k.w, k.h}};
    // The colour must replace what is there, as SDL_RenderClear does, even if it is translucent.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& s : strips)
        if (s.w > 0 && s.h > 0) SDL_RenderFillRect(renderer_, &s);
}

void SdlPainter::draw(const std::vector<DrawCommand>& commands) {
    // clearAround may have left blending off, and the underline in drawText is a plain fill that
    // needs it for translucent colours.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Labels not drawn before are rendered first, a face and a size at a time: a face set to
    // another size renders every glyph anew, so a first screen of labels in many sizes taken
    // in drawing order would set it, and render its glyphs, over and over.
    if (fonts_) renderNewText(commands);
    for (const DrawCommand& c : commands) {
        using Kind = DrawCommand::Kind;
        // Clip commands are handled before the empty-clip test below, so pops still match their
        // pushes inside an empty clip.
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
            case Kind::Triangles: drawTriangles(c.vertices.data(), c.vertices.size()); break;
            case Kind::Mesh: drawMesh(c); break;
            case Kind::Text: drawText(c); break;
            case Kind::Picture: drawPicture(c); break;
            default: break;
        }
    }
    // Clips pushed but not popped must not reach the next list: the world's commands and the
    // interface's go through here one after the other.
    if (!clips_.empty()) {
        clips_.clear();
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

// Needs memory_. The right and bottom limits are exclusive: a clip of {10, 20, 30, 40} becomes 10
// to 40 across and 20 to 60 down.
PixelTarget SdlPainter::target() const {
    PixelTarget t{static_cast<std::uint32_t*>(memory_->pixels), memory_->pitch, memory_->w, memory_->h,
                  0, 0, memory_->w, memory_->h};
    if (!clips_.empty()) {
        const SDL_Rect& c = clips_.back();
        t.clipX0 = c.x;
        t.clipY0 = c.y;
        t.clipX1 = c.x + c.w;
        t.clipY1 = c.y + c.h;
    }
    return t;
}

void SdlPainter::drawMesh(const DrawCommand& c) {
    if (!c.mesh) return;
    const bool byRings = memory_ && c.mesh->ringsAreTheFill && c.color.a > 0;
    if (byRings) {
        SDL_RenderFlush(renderer_);
        fillRings(target(), c.mesh->outlines, {c.rect.x, c.rect.y}, c.meshScale, c.color);
    }
    // The last argument is false when the rings have already filled the mesh. The triangles come
    // back through drawTriangles, which picks the route.
    meshTriangles(c, meshScratch_, [this](const Vertex* v, std::size_t n) { drawTriangles(v, n); }, !byRings);
}

void SdlPainter::drawTriangles(const Vertex* vertices, std::size_t count) {
    if (memory_) {
        SDL_RenderFlush(renderer_);  // what was queued before lands first
        fillTriangles(target(), vertices, count);
        return;
    }
    scratch_.clear();
    scratch_.reserve(count);
    // An incomplete last triangle is dropped: 8 vertices draw as 6.
    const std::size_t whole = count - count % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        const Vertex* t = &vertices[i];
        // One NaN or infinite corner drops its own triangle and leaves the rest of the batch
        // intact.
        if (!finite(t[0].position) || !finite(t[1].position) || !finite(t[2].position)) continue;
        for (int k = 0; k < 3; ++k)
            scratch_.push_back({{t[k].position.x, t[k].position.y}, toSdl(t[k].color), {0, 0}});
    }
    if (!scratch_.empty())
        SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), static_cast<int>(scratch_.size()), nullptr, 0);
}

// Finds a label or renders it, and returns nullptr if that fails. The result points into the
// cache, or at spare when the label is larger than the whole budget; a texture left in spare is
// the caller's to destroy. Nothing is trimmed here, so the cache may be over budget on return.
const SdlPainter::TextEntry* SdlPainter::textEntry(TextKey key, TextEntry& spare) {
    if (auto it = textIndex_.find(key); it != textIndex_.end()) {
        // splice moves the node without invalidating its iterator, so the index needs no update.
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        // A label rendered ahead by renderNewText counts as a reuse once drawText finds it.
        ++textReuses_;
        return &*it->second;
    }
    TTF_Font* font = fonts_->face(key.size, key.bold);
    if (!font) return nullptr;
    int extent = 0, fitting = 0;
    if (TTF_MeasureUTF8(font, key.text.c_str(), kMaxTextWidth, &extent, &fitting) != 0) return nullptr;
    std::size_t end = 0;
    // The measurement counts characters while the cut needs bytes, so this steps over whole UTF-8
    // characters. For "İl" with one character fitting, end is 2, because "İ" takes two bytes.
    for (int n = 0; n < fitting && end < key.text.size(); ++n) end = utf8::next(key.text, end);
    // Rendered in white and tinted when drawn, so the colour is not part of the key and one entry
    // serves a label in every colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, key.text.substr(0, end).c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    TextEntry made{std::move(key), nullptr, {}, surface->w, surface->h, 0, TTF_FontAscent(font)};
    if (memory_) {
        // In memory only the coverage is kept, a byte a pixel, and blended in by hand.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            made.mask.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
            for (int y = 0; y < argb->h; ++y) {
                // Rows are found through the pitch because a surface may pad them; the mask is
                // packed without padding. In ARGB8888 the top byte is the alpha, which is the
                // glyph's coverage.
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                         static_cast<std::ptrdiff_t>(y) * argb->pitch);
                for (int x = 0; x < argb->w; ++x)
                    made.mask[static_cast<std::size_t>(y * argb->w + x)] = static_cast<std::uint8_t>(row[x] >> 24);
            }
            SDL_FreeSurface(argb);
        }
        made.bytes = made.mask.size();
    } else {
        made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        made.bytes = static_cast<std::size_t>(made.w) * static_cast<std::size_t>(made.h) * 4;
    }
    SDL_FreeSurface(surface);
    // A failure is not cached, so the next draw of this label tries again.
    if (!made.texture && made.mask.empty()) return nullptr;
    ++textRenders_;
    // Cached, such a label would make the next trim push out all the others and then itself.
    if (made.bytes > textBudget_) {
        spare = std::move(made);
        return &spare;
    }
    textBytes_ += made.bytes;
    textLru_.push_front(std::move(made));
    // made has been moved from, so the key is read back from the list's node.
    textIndex_.emplace(textLru_.front().key, textLru_.begin());
    return &textLru_.front();
}

// Fills the cache ahead of the drawing loop. It is only a head start: whatever it leaves out,
// drawText renders when its turn comes.
void SdlPainter::renderNewText(const std::vector<DrawCommand>& commands) {
    std::vector<TextKey> fresh;
    for (const DrawCommand& c : commands) {
        if (c.kind != DrawCommand::Kind::Text || c.text.empty() || c.color.a <= 0) continue;
        TextKey key{c.text, FontLibrary::pixelSize(c.fontSize), c.bold};
        if (key.size > 0 && !textIndex_.contains(key)) fresh.push_back(std::move(key));
    }
    // One label is drawn as it comes; more than the cache holds would push out, before they are
    // drawn, labels rendered just now.
    if (fresh.size() < 2 || textLru_.size() + fresh.size() > kMaxCachedTexts) return;
    // Weight, then size, then text: labels "A" at 20, "B" at 14 and "C" at 20 are rendered as B,
    // A, C, which needs two sizes set instead of three. Equal keys end up side by side, as unique
    // needs.
    std::sort(fresh.begin(), fresh.end(), [](const TextKey& a, const TextKey& b) {
        return std::tie(a.bold, a.size, a.text) < std::tie(b.bold, b.size, b.text);
    });
    fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
    for (TextKey& key : fresh) {
        // Labels from earlier frames count too, so a cache already half full gets nothing ahead of
        // time. The other half is room for what drawText adds.
        if (textBytes_ >= textBudget_ / 2) break;
        TextEntry spare;
        textEntry(std::move(key), spare);
        // Too large for the cache, so it cannot be kept; drawText renders it again.
        if (spare.texture) SDL_DestroyTexture(spare.texture);
    }
}

void SdlPainter::drawText(const DrawCommand& c) {
    if (c.text.empty() || !fonts_ || c.color.a <= 0) return;
    const int size = FontLibrary::pixelSize(c.fontSize);
    if (size <= 0) return;

    // The face is only asked for to render: setting it to another size costs more than
    // drawing a label that is already rendered.
    TextEntry uncached;
    const TextEntry* entry = textEntry({c.text, size, c.bold}, uncached);
    if (!entry) return;

    const SDL_Color col = toSdl(c.color);
    // Whole pixels and the label's own size, so it is copied one to one and its glyphs stay sharp.
    const SDL_Rect dst{static_cast<int>(std::lround(c.rect.x)), static_cast<int>(std::lround(c.rect.y)), entry->w, entry->h};
    // An entry without a texture holds a coverage mask, which the memory route blends directly.
    if (entry->texture) {
        SDL_SetTextureColorMod(entry->texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(entry->texture, col.a);
        SDL_RenderCopy(renderer_, entry->texture, nullptr, &dst);
    } else {
        SDL_RenderFlush(renderer_);
        drawMask(target(), entry->mask.data(), entry->w, entry->h, dst.x, dst.y, c.color);
    }

    if (c.underline) {
        // Just under the baseline, about as thick as a stem of the face.
        const int thickness = std::max(1, static_cast<int>(std::lround(size / 14.0)));
        // At size 28 the thickness is 2 and the gap 2, so the line starts 1 pixel below the
        // baseline.
        const int gap = std::max(1, static_cast<int>(std::lround(size / 12.0)));
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        const SDL_Rect line{dst.x, dst.y + entry->ascent + gap - thickness / 2, entry->w, thickness};
        SDL_RenderFillRect(renderer_, &line);
    }

    if (uncached.texture) SDL_DestroyTexture(uncached.texture);
    // Trimming waits until here because entry may point into the cache and could be freed by it.
    trimTextCache();
}

// Drops labels from the least recently used end until both limits hold. The index entry goes
// first, while the node holding its key still exists, and textBytes_ stays the sum of the entries
// left.
void SdlPainter::trimTextCache() {
    while (!textLru_.empty() && (textBytes_ > textBudget_ || textLru_.size() > kMaxCachedTexts)) {
        TextEntry& last = textLru_.back();
        textIndex_.erase(last.key);
        textBytes_ -= last.bytes;
        if (last.texture) SDL_DestroyTexture(last.texture);
        textLru_.pop_back();
    }
}

void SdlPainter::drawPicture(const DrawCommand& c) {
    const Picture* p = c.picture.get();
    if (!p || p->width <= 0 || p->height <= 0 ||
        p->pixels.size() != static_cast<std::size_t>(p->width) * static_cast<std::size_t>(p->height))
        return;
    if (memory_) {
        // SDL's software scaling makes a surface as large as the destination and is slow even
        // at screen size; straight into the pixels instead.
        SDL_RenderFlush(renderer_);
        ilavi::drawPicture(target(), *p, c.rect, c.color);
        return;
    }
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
    // Only the part that can show is handed over: SDL scales the whole of what it is given, and
    // a sea picture under a close zoom is many times the screen.
    if (!(c.rect.w > 0 && c.rect.h > 0)) return;
    SDL_Rect view;
    SDL_RenderGetViewport(renderer_, &view);
    Rect shown{0, 0, static_cast<float>(view.w), static_cast<float>(view.h)};
    if (!clips_.empty()) {
        const SDL_Rect& k = clips_.back();
        shown = {static_cast<float>(k.x), static_cast<float>(k.y), static_cast<float>(k.w), static_cast<float>(k.h)};
    }
    const float x0 = std::max(c.rect.x, shown.x), y0 = std::max(c.rect.y, shown.y);
    const float x1 = std::min(c.rect.x + c.rect.w, shown.xMax()), y1 = std::min(c.rect.y + c.rect.h, shown.yMax());
    if (!(x1 > x0 && y1 > y0)) return;
    const double sx = p->width / static_cast<double>(c.rect.w), sy = p->height / static_cast<double>(c.rect.h);
    // A texel more on each side: a renderer that rounds the destination to whole pixels then
    // still covers every pixel of the clip, which cuts what lies past it.
    auto texel = [](double v, int limit) { return std::clamp(static_cast<int>(v), 0, limit); };
    const int u0 = texel(std::floor((x0 - c.rect.x) * sx) - 1, p->width), v0 = texel(std::floor((y0 - c.rect.y) * sy) - 1, p->height);
    const int u1 = texel(std::ceil((x1 - c.rect.x) * sx) + 1, p->width), v1 = texel(std::ceil((y1 - c.rect.y) * sy) + 1, p->height);
    if (u1 <= u0 || v1 <= v0) return;
    const SDL_Rect src{u0, v0, u1 - u0, v1 - v0};
    const SDL_FRect dst{static_cast<float>(c.rect.x + u0 / sx), static_cast<float>(c.rect.y + v0 / sy),
                        static_cast<float>((u1 - u0) / sx), static_cast<float>((v1 - v0) / sy)};
    const SDL_Color tint = toSdl(c.color);
    SDL_SetTextureColorMod(it->second.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(it->second.texture, tint.a);
    SDL_RenderCopyF(renderer_, it->second.texture, &src, &dst);
}

// The cache does not count as an owner: once the last outside holder lets a picture go, its
// texture goes at the end of the next paint(). Erasing the entry alone would leak the texture.
void SdlPainter::releaseUnusedPictures() {
    std::erase_if(pictures_, [](auto& entry) {
        if (!entry.second.picture.expired()) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

// Each clip is cut to the one around it, so the top of the stack is the whole clip in force: {80,
// 80, 50, 50} inside {0, 0, 100, 100} leaves {80, 80, 20, 20}. Clips that do not meet leave an
// empty one, and draw() skips everything until it is popped.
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

// A pop without a push is ignored. Otherwise the clip around the popped one comes back in force.
void SdlPainter::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

// An empty clip is set as no clip at all, which is right only because draw() holds drawing back
// meanwhile.
void SdlPainter::applyClip() {
    if (clips_.empty() || clips_.back().w == 0 || clips_.back().h == 0)
        SDL_RenderSetClipRect(renderer_, nullptr);
    else
        SDL_RenderSetClipRect(renderer_, &clips_.back());
}

}  // namespace ilavi
