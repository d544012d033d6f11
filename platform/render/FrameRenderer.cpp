#include "platform/render/FrameRenderer.h"

#include <algorithm>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMetrics.h"

namespace ilavi {

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

struct Item {
    int order;
    std::size_t sequence;
    const SpriteRenderer* sprite;
    const WorldText* text;
};

void drawSprite(const SpriteRenderer& r, const Camera& cam, DrawList& out) {
    const Transform& t = r.transform();
    Vec3 p = t.position();
    Vec3 s = t.lossyScale();
    float ppu = cam.pixelsPerUnit();
    Vec2 origin = cam.worldToScreenPoint({p.x, p.y});
    auto toScreen = [&](Vec2 v) { return Vec2{origin.x + v.x * s.x * ppu, origin.y - v.y * s.y * ppu}; };
    if (r.sprite.mesh) {
        const Mesh& m = *r.sprite.mesh;
        if (r.color.a > 0) {
            std::vector<Vertex> v;
            v.reserve(m.triangles.size());
            for (Vec2 q : m.triangles) v.push_back({toScreen(q), r.color});
            out.triangles(std::move(v));
        }
        if (r.outlineWidth > 0 && r.outlineColor.a > 0) {
            std::vector<Vertex> v;
            float hw = r.outlineWidth / 2;
            for (const auto& ring : m.outlines) {
                for (std::size_t i = 0; i < ring.size(); ++i) {
                    Vec2 a = toScreen(ring[i]), b = toScreen(ring[(i + 1) % ring.size()]);
                    Vec2 d = b - a;
                    float len = d.length();
                    if (len <= 0) continue;
                    Vec2 n{-d.y / len * hw, d.x / len * hw};
                    Color c = r.outlineColor;
                    v.insert(v.end(), {{a + n, c}, {b + n, c}, {b - n, c}, {a + n, c}, {b - n, c}, {a - n, c}});
                }
            }
            out.triangles(std::move(v));
        }
    } else if (r.sprite.picture) {
        Vec2 a = toScreen({-r.sprite.pictureSize.x / 2, r.sprite.pictureSize.y / 2});
        Vec2 b = toScreen({r.sprite.pictureSize.x / 2, -r.sprite.pictureSize.y / 2});
        out.picture(r.sprite.picture, {a.x, a.y, b.x - a.x, b.y - a.y}, r.color);
    }
}

void drawText(const WorldText& w, const Camera& cam, const TextMetrics& metrics, DrawList& out) {
    if (w.text.empty()) return;
    float px = w.size * w.transform().lossyScale().y * cam.pixelsPerUnit();
    if (px < 1) return;
    Vec3 p = w.transform().position();
    Vec2 c = cam.worldToScreenPoint({p.x, p.y});
    float width = metrics.width(w.text, px, w.bold);
    Vec2 topLeft{c.x - width / 2, c.y - px * 0.6f};
    if (w.haloColor.a > 0) {
        float o = std::max(1.0f, px * 0.08f);
        for (Vec2 d : {Vec2{-o, 0}, Vec2{o, 0}, Vec2{0, -o}, Vec2{0, o}})
            out.text(w.text, topLeft + d, px, w.haloColor, w.bold);
    }
    out.text(w.text, topLeft, px, w.color, w.bold);
}

}  // namespace

void renderWorld(Scene& scene, DrawList& out) {
    Camera* cam = scene.mainCamera();
    if (!cam) return;
    Rect view = cam->viewRect();
    std::vector<Item> items;
    std::size_t seq = 0;
    scene.forEachActiveObject([&](GameObject& o) {
        o.forEachComponent([&](Component& c) {
            if (auto* r = dynamic_cast<SpriteRenderer*>(&c)) {
                if (r->enabled && overlaps(r->worldBounds(), view)) items.push_back({r->sortingOrder, seq++, r, nullptr});
            } else if (auto* t = dynamic_cast<WorldText*>(&c)) {
                if (t->enabled) items.push_back({t->sortingOrder, seq++, nullptr, t});
            }
        });
    });
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (const Item& i : items) {
        if (i.sprite)
            drawSprite(*i.sprite, *cam, out);
        else
            drawText(*i.text, *cam, scene.textMetrics(), out);
    }
}

void renderFrame(Scene& scene, DrawList& out) {
    out.clear();
    if (Camera* cam = scene.mainCamera()) out.clearColor = cam->backgroundColor;
    renderWorld(scene, out);
    for (OverlayPainter* p : scene.overlays()) p->paint(out);
}

}  // namespace ilavi
