/*
 * Both functions take the provinces as child indices of the map object: one walks the children and
 * switches off those that are not listed, the other folds the listed shapes' hit boxes into one
 * rectangle.
 */
#include "map/RegionFocus.h"

#include <algorithm>

#include "map/cityScript.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteRenderer.h"

namespace ilavi {

void dimOutside(GameObject& map, const std::vector<int>& inPlay, Color dimmed) {
    for (int i = 0; i < map.childCount(); ++i) {
        if (std::find(inPlay.begin(), inPlay.end(), i) != inPlay.end()) continue;
        GameObject* shape = map.child(i);
        if (auto* sprite = shape->getComponent<SpriteRenderer>()) sprite->color = dimmed;
        if (auto* city = shape->getComponent<cityScript>()) city->isCityClickable = false;
    }
}

Rect boundsOf(const GameObject& map, const std::vector<int>& cityNos) {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int cityNo : cityNos) {
        const GameObject* shape = map.child(cityNo);
        const auto* hit = shape ? shape->getComponent<HitShape>() : nullptr;
        if (!hit) continue;
        const Rect b = hit->worldBounds();
        // The first box sets all four edges, since folding it into the zeros would pull the world
        // origin in. Boxes over x 2..4 and 3..7 give x 2, width 5.
        x0 = any ? std::min(x0, b.x) : b.x;
        y0 = any ? std::min(y0, b.y) : b.y;
        x1 = any ? std::max(x1, b.xMax()) : b.xMax();
        y1 = any ? std::max(y1, b.yMax()) : b.yMax();
        any = true;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace ilavi
