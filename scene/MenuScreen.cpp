#include "scene/SceneParts.h"

namespace ilavi {

void buildMenuScreen(SceneParts&) {}

}  // namespace ilavi
