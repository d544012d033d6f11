#include "scene/SceneParts.h"

namespace ilavi {

void buildFindScreen(SceneParts&) {}

}  // namespace ilavi
