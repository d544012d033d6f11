/*
 * Copies what the scene shows into a draw list: enabled sprites and world texts become world
 * items, are sorted back to front and moved into the world layer, then the overlays append their
 * commands on top. Without a main camera the world layer is switched off and stays empty, but the
 * overlays are still painted.
 */
#include "platform/render/FrameRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"

namespace ilavi {

namespace {

// Carries the sorting order beside its item just for the sort; afterwards the item's place in the
// layer says it.
struct Item {
    int order;
    WorldItem item;
};

}  // namespace

void renderWorld(Scene& scene, DrawList& out) {
    WorldLayer& layer = out.world;
    layer.items.clear();
    Camera* cam = scene.mainCamera();
    layer.on = cam != nullptr;
    if (!cam) return;
    const Vec3 c = cam->transform().position();
    // At 10 pixels per unit a camera at x = 1.234 stands at pixel 12.34, rounded to 12, so the
    // view is centred on 1.2.
    const float ppu = cam->pixelsPerUnit();
    // The view's centre on whole pixels of the world: pictures of it then differ from frame to
    // frame by whole pixels, so one kept from an earlier frame can be moved instead of drawn.
    layer.view = {{std::round(c.x * ppu) / ppu, std::round(c.y * ppu) / ppu}, ppu, scene.screenWidth(),
                  scene.screenHeight()};
    layer.metrics = &scene.textMetrics();

    std::vector<Item> items;
    scene.forEachActiveObject([&](GameObject& o) {
        // Counts every component, drawn or not, so disabling one leaves the keys of the others
        // alone: the third component of object 3 has key 3 * 256 + 2 = 770.
        std::uint64_t slot = 0;
        o.forEachComponent([&](Component& component) {
            // An object's components keep their places, so this names one of them for good.
            const std::uint64_t key = o.id() << 8 | (slot++ & 0xFF);
            WorldItem w;
            int order = 0;
            if (auto* r = dynamic_cast<SpriteRenderer*>(&component)) {
                if (!r->enabled || (!r->sprite.mesh && !r->sprite.picture)) return;
                order = r->sortingOrder;
                w.color = r->color;
                // A sprite with both a mesh and a picture shows as its mesh.
                if (r->sprite.mesh) {
                    w.kind = WorldItem::Kind::Mesh;
                    w.mesh = r->sprite.mesh;
                    w.outlineColor = r->outlineColor;
                    w.outlineWidth = r->outlineWidth;
                } else {
                    w.kind = WorldItem::Kind::Picture;
                    w.picture = r->sprite.picture;
                    w.pictureSize = r->sprite.pictureSize;
                }
            } else if (auto* t = dynamic_cast<WorldText*>(&component)) {
                if (!t->enabled || t->text.empty()) return;
                order = t->sortingOrder;
                w.kind = WorldItem::Kind::Text;
                w.text = t->text;
                w.textSize = t->size;
                w.bold = t->bold;
                w.color = t->color;
                w.haloColor = t->haloColor;
            } else {
                return;
            }
            const Transform& tr = component.transform();
            const Vec3 p = tr.position(), s = tr.lossyScale();
            w.key = key;
            w.position = {p.x, p.y};
            w.scale = {s.x, s.y};
            items.push_back({order, std::move(w)});
        });
    });
    // Stable, so items of equal order stay in the order in which the scene visited them.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    layer.items.reserve(items.size());
    for (Item& i : items) layer.items.push_back(std::move(i.item));
}

void renderFrame(Scene& scene, DrawList& out) {
    out.clear();
    // clear() doesn't touch clearColor, so without a camera the colour of the last frame stays.
    if (Camera* cam = scene.mainCamera()) out.clearColor = cam->backgroundColor;
    renderWorld(scene, out);
    for (OverlayPainter* p : scene.overlays()) p->paint(out);
}

}  // namespace ilavi
