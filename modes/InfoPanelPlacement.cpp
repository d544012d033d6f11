/*
 * Pins the panel to a bottom corner on each update, but picks the side only when the selection
 * changes.
 */
#include "modes/InfoPanelPlacement.h"

#include <cstddef>

#include "modes/ViewMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace ilavi {

void InfoPanelPlacement::update() {
    auto* rt = gameObject().getComponent<RectTransform>();
    Camera* cam = scene().mainCamera();
    if (!rt || !cam || !mode) return;
    int city = mode->selectedCityNo;
    // Choosing once per selection keeps the panel from jumping sides while the map is panned. On a
    // 1000-pixel-wide screen a label at x 600 sends it left.
    if (city != placedFor_ && city >= 0 && city < static_cast<int>(labelPoints.size())) {
        float x = cam->worldToScreenPoint(labelPoints[static_cast<std::size_t>(city)]).x;
        onLeft_ = x > static_cast<float>(scene().screenWidth()) / 2;
    }
    placedFor_ = city;
    bool listOpen = mode->cityListPanel && mode->cityListPanel->activeInHierarchy();
    Vec2 corner = onLeft_ ? Vec2{0, 0} : Vec2{1, 0};
    // With anchors and pivot in the same corner, the offset is simply the gap to that corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = corner;
    rt->anchoredPosition = onLeft_ ? Vec2{listOpen ? clearOfList : margin, margin} : Vec2{-margin, margin};
}

}  // namespace ilavi
