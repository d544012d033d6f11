/*
 * Sets up one ring component under the given panel: its sizes, halo and pulse come from the theme,
 * while the caller picks the colour and how long it holds, and gets the ring back to drive it.
 */
#include "scene/ProvinceRingPart.h"

#include "map/MapAsset.h"
#include "modes/ProvinceRing.h"
#include "platform/engine/GameObject.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"

namespace ilavi {

ProvinceRing& buildProvinceRing(SceneParts& parts, GameObject& panel, Color color, float holdSeconds) {
    auto& ring = uiFill(parts.scene, panel, "provinceRing").addComponent<ProvinceRing>();
    // Keeps the asset's order, so entry i is the label point of provinces[i].
    for (const ProvinceShape& p : parts.asset.provinces) ring.labelPoints.push_back(p.labelPoint);
    ring.smallBelow = theme::ringSmallBelow;
    ring.radius = theme::ringRadius;
    ring.clearance = theme::ringClearance;
    ring.width = theme::ringWidth;
    ring.haloWidth = theme::ringHaloWidth;
    ring.color = color;
    ring.haloColor = theme::ringHalo;
    ring.pulseSeconds = theme::ringPulseSeconds;
    ring.pulseSwell = theme::ringPulseSwell;
    ring.holdSeconds = holdSeconds;
    return ring;
}

}  // namespace ilavi
