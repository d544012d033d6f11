/*
 * Turns the map asset into scene objects: one root with the bounding box, and under it a child per
 * province that carries what is drawn, what is hit and the facts about it. The loupe is a separate
 * object that points back at the root, so the root is made first.
 */
#include "scene/MapBuilder.h"

#include <memory>

#include "map/Loupe.h"
#include "map/cityScript.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/Theme.h"

namespace ilavi {

namespace {

void addLoupe(Scene& scene, GameObject& map) {
    // Created without the map as parent, unlike the provinces; the pointer set below is its link
    // to the map.
    auto& loupe = scene.createObject("Loupe").addComponent<Loupe>();
    loupe.map = &map;
    loupe.holdSeconds = theme::loupeHoldSeconds;
    loupe.stillPoints = theme::loupeStillPoints;
    loupe.look = theme::loupe;
}

}  // namespace

GameObject& buildMap(Scene& scene, const MapAsset& asset) {
    GameObject& map = scene.createObject("map");
    // The map's box: its size bounds the camera (PanZoom).
    auto& box = map.addComponent<BoxCollider>();
    box.size = {theme::mapBoxWidth, theme::mapBoxHeight};
    for (const ProvinceShape& p : asset.provinces) {
        GameObject& shape = scene.createObject(p.name, &map);
        auto& sprite = shape.addComponent<SpriteRenderer>();
        sprite.sprite.mesh = p.mesh;  // the asset's own: its points are held once
        sprite.color = theme::provinceBase;
        sprite.outlineColor = theme::provinceBorder;
        sprite.outlineWidth = theme::provinceBorderPx;
        sprite.sortingOrder = 10;

        auto& hit = shape.addComponent<HitShape>();
        // Flattens the polygons into one ring list: two polygons of one and two rings give three
        // rings, with the grouping dropped.
        for (const auto& polygon : p.polygons)
            for (const auto& ring : polygon) hit.shape.rings.push_back(ring);
        // Must follow the loop, so that the bounds take in every ring.
        hit.shape.computeBounds();
        hit.reachPoints = theme::seaTapReachPoints;

        auto& city = shape.addComponent<cityScript>();
        city.cityName = p.name;
        city.region = p.region;
        city.phoneCode = p.phoneCode;
        city.population = p.population;
        city.area = p.area;
        city.famousWith = p.famousWith;
    }
    addLoupe(scene, map);
    return map;
}

}  // namespace ilavi
