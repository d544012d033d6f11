// The ring that shows where a small province lies, made for a playing panel (scene/*Screen.cpp).
#pragma once

#include "platform/engine/Math.h"

namespace ilavi {

struct SceneParts;
class GameObject;
class ProvinceRing;

// Put it in the panel before anything else, so that the panel's widgets paint over it.
ProvinceRing& buildProvinceRing(SceneParts& parts, GameObject& panel, Color color, float holdSeconds);

}  // namespace ilavi
