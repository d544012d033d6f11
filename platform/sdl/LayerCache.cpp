#include "platform/sdl/LayerCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/sdl/SdlPainter.h"

namespace ilavi {

namespace {

// Moves a surface's pixels by (dx, dy) in place; what comes in is left as it was.
void shiftPixels(SDL_Surface* s, int dx, int dy) {
    const int cols = s->w - std::abs(dx);
    if (cols <= 0 || std::abs(dy) >= s->h) return;
    auto* base = static_cast<std::uint8_t*>(s->pixels);
    auto row = [&](int y) { return base + static_cast<std::ptrdiff_t>(y) * s->pitch; };
    const std::size_t from = static_cast<std::size_t>(std::max(0, -dx)) * 4, to = static_cast<std::size_t>(std::max(0, dx)) * 4;
    const std::size_t bytes = static_cast<std::size_t>(cols) * 4;
    if (dy > 0) {
        for (int y = s->h - 1; y >= dy; --y) std::memmove(row(y) + to, row(y - dy) + from, bytes);
    } else {
        for (int y = 0; y < s->h + dy; ++y) std::memmove(row(y) + to, row(y - dy) + from, bytes);
    }
}

// The whole pixels a rectangle touches, within a w × h picture; empty when it touches none.
SDL_Rect covering(const Rect& r, int w, int h) {
    if (!(r.w > 0 && r.h > 0)) return {0, 0, 0, 0};
    const int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
    const int x1 = std::min(w, static_cast<int>(std::ceil(r.x + r.w))), y1 = std::min(h, static_cast<int>(std::ceil(r.y + r.h)));
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::uint64_t areaOf(const SDL_Rect& r) { return static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h); }

SDL_Rect united(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Few rectangles that cover at least the same pixels: two merge when their union is hardly
// larger than they are (the strips of an L do not), and past a handful the pair whose union
// adds least merges until a handful are left.
void simplify(std::vector<SDL_Rect>& rects) {
    auto waste = [&](std::size_t i, std::size_t j) {
        const std::uint64_t u = areaOf(united(rects[i], rects[j])), sum = areaOf(rects[i]) + areaOf(rects[j]);
        return u > sum ? u - sum : 0;
    };
    auto merge = [&](std::size_t i, std::size_t j) {
        rects[i] = united(rects[i], rects[j]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (waste(i, j) * 4 <= areaOf(rects[i]) + areaOf(rects[j])) {
                    merge(i, j);
                    merged = true;
                }
    }
    constexpr std::size_t kMaxAreas = 8;
    while (rects.size() > kMaxAreas) {
        std::size_t bi = 0, bj = 1;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (waste(i, j) < waste(bi, bj)) {
                    bi = i;
                    bj = j;
                }
        merge(bi, bj);
    }
}

std::uint64_t areaOf(const std::vector<SDL_Rect>& rects) {
    std::uint64_t sum = 0;
    for (const SDL_Rect& r : rects) sum += areaOf(r);
    return sum;
}

bool inside(const Rect& inner, const Rect& outer) {
    const float e = 1e-4f * std::max(outer.w, outer.h);
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMax() <= outer.yMax() + e;
}

// The whole pixels of `view` that lie inside a world rectangle.
SDL_Rect within(const Rect& world, const WorldView& view) {
    const Vec2 a = view.toPixels({world.x, world.yMax()}), b = view.toPixels({world.xMax(), world.y});
    const int x0 = std::max(0, static_cast<int>(std::ceil(a.x))), y0 = std::max(0, static_cast<int>(std::ceil(a.y)));
    const int x1 = std::min(view.width, static_cast<int>(std::floor(b.x)));
    const int y1 = std::min(view.height, static_cast<int>(std::floor(b.y)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

struct LayerCache::Store {
    int width = 0, height = 0;
    // The picture in memory, with a renderer and painter of its own ...
    SDL_Surface* surface = nullptr;
    SDL_Renderer* software = nullptr;
    std::unique_ptr<SdlPainter> painter;
    // ... or a texture of the screen's renderer.
    SDL_Texture* texture = nullptr;
    // What it shows, once drawn.
    bool valid = false;
    WorldView view;                 // how the picture sees the world
    Color clear;                    // what it was cleared to
    std::vector<WorldItem> drawn;   // the items as it shows them

    bool at(float pixelsPerUnit) const { return valid && view.pixelsPerUnit == pixelsPerUnit; }

    ~Store() {
        painter.reset();
        if (software) SDL_DestroyRenderer(software);
        if (surface) SDL_FreeSurface(surface);
        if (texture) SDL_DestroyTexture(texture);
    }
};

LayerCache::LayerCache(SDL_Renderer* renderer, const FontLibrary* fonts, SDL_Surface* memory, SdlPainter& screen)
    : renderer_(renderer), fonts_(fonts), memory_(memory), screen_(screen) {}

LayerCache::~LayerCache() {
    if (spare_) SDL_DestroyTexture(spare_);
}

bool LayerCache::prepare(int width, int height) {
    auto fits = [&](const std::unique_ptr<Store>& s) { return s && s->width == width && s->height == height; };
    if (!fits(other_)) other_.reset();
    if (fits(store_)) return true;
    store_.reset();
    auto s = std::make_unique<Store>();
    s->width = width;
    s->height = height;
    if (memory_) {
        s->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s->surface) return false;
        SDL_SetSurfaceBlendMode(s->surface, SDL_BLENDMODE_NONE);
        s->software = SDL_CreateSoftwareRenderer(s->surface);
        if (!s->software) return false;
        s->painter = std::make_unique<SdlPainter>(s->software, fonts_, s->surface);
    } else {
        s->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!s->texture) return false;
        SDL_SetTextureBlendMode(s->texture, SDL_BLENDMODE_NONE);
    }
    store_ = std::move(s);
    return true;
}

void LayerCache::render(const WorldLayer& layer, const std::vector<SDL_Rect>& areas, const WorldView& view,
                        bool intoPicture, Color clear) {
    scratch_.clear();
    for (const SDL_Rect& a : areas) {
        const Rect r{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.w), static_cast<float>(a.h)};
        scratch_.pushClip(r);
        scratch_.rect(r, clear.withAlpha(1));
        layer.draw(view, r, scratch_);
        scratch_.popClip();
    }
    if (!intoPicture) {
        screen_.draw(scratch_.commands);
        return;
    }
    counts_.pixelsDrawn += areaOf(areas);
    if (store_->painter) {
        store_->painter->draw(scratch_.commands);
        SDL_RenderFlush(store_->software);
        store_->painter->releaseUnusedPictures();
    } else {
        // Already the target when the picture was just moved.
        if (SDL_GetRenderTarget(renderer_) != store_->texture) SDL_SetRenderTarget(renderer_, store_->texture);
        screen_.draw(scratch_.commands);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
}

void LayerCache::renderAll(const WorldLayer& layer, Vec2 center, Color clear, float pixelsPerUnit) {
    Store& s = *store_;
    s.view = {center, pixelsPerUnit, s.width, s.height};
    render(layer, {{0, 0, s.width, s.height}}, s.view, true, clear);
    s.clear = clear;
    s.drawn = layer.items;
    s.valid = true;
    ++counts_.fullRenders;
}

bool LayerCache::moveUnder(const WorldView& view, std::vector<SDL_Rect>& dirty) {
    WorldView& picture = store_->view;
    const float ppu = picture.pixelsPerUnit;
    const Vec2 topLeft = picture.toPixels(view.worldRect().center()) -
                         Vec2{static_cast<float>(view.width) / 2, static_cast<float>(view.height) / 2};
    const int pw = store_->width, ph = store_->height;
    if (topLeft.x >= -0.5f && topLeft.y >= -0.5f && topLeft.x + static_cast<float>(view.width) <= static_cast<float>(pw) + 0.5f &&
        topLeft.y + static_cast<float>(view.height) <= static_cast<float>(ph) + 0.5f)
        return true;
    // Back under the view by whole pixels, so what stays in the picture stays sharp.
    const double ddx = std::round(static_cast<double>(view.center.x - picture.center.x) * ppu);
    const double ddy = std::round(-static_cast<double>(view.center.y - picture.center.y) * ppu);
    if (!(std::abs(ddx) < pw && std::abs(ddy) < ph)) return false;
    const int dx = static_cast<int>(ddx), dy = static_cast<int>(ddy);
    if (store_->surface) {
        shiftPixels(store_->surface, -dx, -dy);
    } else if (!shiftTexture(-dx, -dy)) {
        return false;
    }
    picture.center = {picture.center.x + static_cast<float>(dx) / ppu, picture.center.y - static_cast<float>(dy) / ppu};
    if (dx > 0) dirty.push_back({pw - dx, 0, dx, ph});
    if (dx < 0) dirty.push_back({0, 0, -dx, ph});
    if (dy > 0) dirty.push_back({0, ph - dy, pw, dy});
    if (dy < 0) dirty.push_back({0, 0, pw, -dy});
    ++counts_.moves;
    return true;
}

bool LayerCache::shiftTexture(int dx, int dy) {
    Store& s = *store_;
    if (spare_ && (spareWidth_ != s.width || spareHeight_ != s.height)) {
        SDL_DestroyTexture(spare_);
        spare_ = nullptr;
    }
    if (!spare_) {
        spare_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, s.width, s.height);
        if (!spare_) return false;
        SDL_SetTextureBlendMode(spare_, SDL_BLENDMODE_NONE);
        spareWidth_ = s.width;
        spareHeight_ = s.height;
    }
    // A texture cannot be copied onto itself: the picture goes over onto the spare, moved,
    // and the two change places. What comes into view is drawn next, over whatever was there,
    // with the spare still the target: each change of target costs a wait on the GPU.
    const int w = s.width - std::abs(dx), h = s.height - std::abs(dy);
    const SDL_Rect src{std::max(0, -dx), std::max(0, -dy), w, h}, dst{std::max(0, dx), std::max(0, dy), w, h};
    SDL_SetRenderTarget(renderer_, spare_);
    if (SDL_RenderCopy(renderer_, s.texture, &src, &dst) != 0) {
        SDL_SetRenderTarget(renderer_, nullptr);
        return false;
    }
    std::swap(s.texture, spare_);
    return true;
}

bool LayerCache::changes(const WorldLayer& layer, const std::vector<WorldItem>& drawn, const WorldView& view,
                         std::vector<SDL_Rect>& out) const {
    auto add = [&](const WorldItem& item) {
        const SDL_Rect r = covering(layer.pixelBounds(item, view), view.width, view.height);
        if (r.w > 0) out.push_back(r);
    };
    const auto& now = layer.items;
    const bool sameOrder = now.size() == drawn.size() &&
                           std::equal(now.begin(), now.end(), drawn.begin(),
                                      [](const WorldItem& a, const WorldItem& b) { return a.key == b.key; });
    if (sameOrder) {
        for (std::size_t i = 0; i < now.size(); ++i)
            if (!(now[i] == drawn[i])) {
                add(drawn[i]);
                add(now[i]);
            }
        return true;
    }
    // Things came or went: they change their own bounds, unless the others changed places.
    std::unordered_map<std::uint64_t, std::size_t> before;
    for (std::size_t i = 0; i < drawn.size(); ++i) before.emplace(drawn[i].key, i);
    std::vector<bool> stayed(drawn.size(), false);
    std::size_t previous = 0;
    bool any = false;
    for (const WorldItem& item : now) {
        auto it = before.find(item.key);
        if (it == before.end()) {
            add(item);
            continue;
        }
        if (any && it->second < previous) return false;
        any = true;
        previous = it->second;
        stayed[it->second] = true;
        if (!(drawn[it->second] == item)) {
            add(drawn[it->second]);
            add(item);
        }
    }
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (!stayed[i]) add(drawn[i]);
    return true;
}

void LayerCache::show(const WorldView& view, Color clear) {
    const Vec2 topLeft = store_->view.toPixels(view.worldRect().center()) -
                         Vec2{static_cast<float>(view.width) / 2, static_cast<float>(view.height) / 2};
    // Within the picture, which a view half a pixel beyond its edge would round out of.
    const int x = std::clamp(static_cast<int>(std::lround(topLeft.x)), 0, store_->width - view.width);
    const int y = std::clamp(static_cast<int>(std::lround(topLeft.y)), 0, store_->height - view.height);
    clearAround({0, 0, view.width, view.height}, clear);
    if (store_->surface) {
        SDL_RenderFlush(renderer_);  // the clear lands first
        SDL_Rect src{x, y, view.width, view.height};
        SDL_Rect dst{0, 0, view.width, view.height};
        SDL_BlitSurface(store_->surface, &src, memory_, &dst);
    } else {
        const SDL_Rect dst{-x, -y, store_->width, store_->height};
        SDL_RenderCopy(renderer_, store_->texture, nullptr, &dst);
    }
}

void LayerCache::draw(const WorldLayer& layer, Color clear) {
    const WorldView& v = layer.view;
    if (!layer.on || v.width <= 0 || v.height <= 0 || !(v.pixelsPerUnit > 0) || !std::isfinite(v.center.x) ||
        !std::isfinite(v.center.y)) {
        clearAround({0, 0, 0, 0}, clear);
        return;
    }
    if (!store_ && counts_.directFrames == 0) {
        // The first frame goes straight on: nothing kept could be reused yet, and a program
        // shows its first picture sooner without making the picture to keep.
        ++counts_.directFrames;
        drawDirect(layer, clear);
        return;
    }
    const int mx = std::max(8, static_cast<int>(static_cast<float>(v.width) * kMargin));
    const int my = std::max(8, static_cast<int>(static_cast<float>(v.height) * kMargin));
    if (!prepare(v.width + 2 * mx, v.height + 2 * my)) {
        drawDirect(layer, clear);  // no picture to keep: straight on
        return;
    }
    const bool zoomMoving = v.pixelsPerUnit != lastPixelsPerUnit_;
    const bool zoomingOut = v.pixelsPerUnit < lastPixelsPerUnit_;
    lastPixelsPerUnit_ = v.pixelsPerUnit;
    if (zoomMoving && !store_->at(v.pixelsPerUnit)) {
        drawZooming(layer, clear, zoomingOut);
        return;
    }
    if (!store_->at(v.pixelsPerUnit)) {
        if (other_ && other_->at(v.pixelsPerUnit)) {
            // Back at the zoom of the picture kept from before: it needs at most what changed.
            std::swap(store_, other_);
            ++counts_.returns;
        } else if (!makeRoom(v)) {
            drawDirect(layer, clear);
            return;
        }
    }
    std::vector<SDL_Rect> dirty;
    const std::uint64_t pictureArea = static_cast<std::uint64_t>(store_->width) * static_cast<std::uint64_t>(store_->height);
    if (store_->valid && clear == store_->clear && moveUnder(v, dirty) && changes(layer, store_->drawn, store_->view, dirty)) {
        simplify(dirty);
        if (static_cast<double>(areaOf(dirty)) > kMostlyChanged * static_cast<double>(pictureArea)) {
            renderAll(layer, store_->view.center, clear, v.pixelsPerUnit);
        } else if (!dirty.empty()) {
            render(layer, dirty, store_->view, true, clear);
            store_->drawn = layer.items;
            ++counts_.partialRenders;
        }
    } else {
        renderAll(layer, v.center, clear, v.pixelsPerUnit);
    }
    if (!memory_) SDL_SetRenderTarget(renderer_, nullptr);  // a moved texture picture may still be it
    show(v, clear);
}

bool LayerCache::makeRoom(const WorldView& view) {
    const bool keepOther =
        other_ && other_->valid && other_->view.pixelsPerUnit * kFarther < store_->view.pixelsPerUnit;
    const int width = store_->width, height = store_->height;
    if (store_->valid && !keepOther && twoPictures(view)) std::swap(store_, other_);
    if (!prepare(width, height)) return false;
    store_->valid = false;
    return true;
}

void LayerCache::drawZooming(const WorldLayer& layer, Color clear, bool zoomingOut) {
    const WorldView& v = layer.view;
    const Rect seen = v.worldRect();
    auto usable = [&](const Store* s) { return s && s->valid && s->clear == clear; };
    // Under all of the view the sharper of the pictures that show all of it; over that, the
    // other one where it shows, when it is sharper still (zooming out of it).
    Store* back = nullptr;
    Store* front = nullptr;
    for (Store* s : {store_.get(), other_.get()})
        if (usable(s) && inside(seen, s->view.worldRect()) && !(back && back->view.pixelsPerUnit >= s->view.pixelsPerUnit))
            back = s;
    if (!back) {
        // No picture reaches across the view. On a small screen this frame goes straight onto
        // it, which is less to draw than a new picture; the picture is made when the zoom
        // holds. On a large one a picture is made now, for this frame and the next ones,
        // reaching kReach times as far when zooming out so that it is not passed again at once.
        if (!twoPictures(v) || !makeRoom(v)) {
            drawDirect(layer, clear);
            ++counts_.directFrames;
            return;
        }
        renderAll(layer, v.center, clear, zoomingOut ? v.pixelsPerUnit / kReach : v.pixelsPerUnit);
        back = store_.get();
    }
    for (Store* s : {store_.get(), other_.get()})
        if (s != back && usable(s) && s->view.pixelsPerUnit > back->view.pixelsPerUnit) front = s;
    clearAround({0, 0, v.width, v.height}, clear);
    showScaled(*back, v, {0, 0, v.width, v.height});
    // What changed since a picture shown was drawn is drawn sharp over it, so a tap still shows
    // at once.
    std::vector<SDL_Rect> dirty;
    bool known = changes(layer, back->drawn, v, dirty);
    if (front) {
        const SDL_Rect part = within(front->view.worldRect(), v);
        if (part.w > 0 && part.h > 0) {
            showScaled(*front, v, part);
            known = known && changes(layer, front->drawn, v, dirty);
        }
    }
    if (!known) dirty.assign(1, {0, 0, v.width, v.height});
    simplify(dirty);
    if (!dirty.empty()) render(layer, dirty, v, false, clear);
    ++counts_.scaledFrames;
}

void LayerCache::drawDirect(const WorldLayer& layer, Color clear) {
    const WorldView& v = layer.view;
    clearAround({0, 0, v.width, v.height}, clear);
    render(layer, {{0, 0, v.width, v.height}}, v, false, clear);
}

void LayerCache::clearAround(const SDL_Rect& kept, Color clear) {
    // A renderer's own target is cleared whole: the picture is copied there at fractions of a
    // pixel, and clearing costs it next to nothing.
    screen_.clearAround(memory_ ? kept : SDL_Rect{0, 0, 0, 0}, clear);
}

void LayerCache::showScaled(const Store& from, const WorldView& view, const SDL_Rect& part) {
    const float k = view.pixelsPerUnit / from.view.pixelsPerUnit;
    const Rect w = view.worldRect();
    const Vec2 topLeft = from.view.toPixels({w.x, w.yMax()});  // the view's, in the picture
    if (from.surface) {
        SDL_RenderFlush(renderer_);
        // Within the picture, so that all of the part is drawn: SDL shrinks the destination
        // with a source that reaches past the picture's edge by a rounding.
        const int sw = std::clamp(static_cast<int>(std::lround(static_cast<float>(part.w) / k)), 1, from.width);
        const int sh = std::clamp(static_cast<int>(std::lround(static_cast<float>(part.h) / k)), 1, from.height);
        SDL_Rect src{std::clamp(static_cast<int>(std::lround(topLeft.x + static_cast<float>(part.x) / k)), 0, from.width - sw),
                     std::clamp(static_cast<int>(std::lround(topLeft.y + static_cast<float>(part.y) / k)), 0, from.height - sh),
                     sw, sh};
        SDL_Rect dst = part;
        SDL_BlitScaled(from.surface, &src, memory_, &dst);
    } else {
        const SDL_FRect dst{-topLeft.x * k, -topLeft.y * k, static_cast<float>(from.width) * k,
                            static_cast<float>(from.height) * k};
        SDL_RenderSetClipRect(renderer_, &part);
        SDL_RenderCopyF(renderer_, from.texture, nullptr, &dst);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

}  // namespace ilavi
