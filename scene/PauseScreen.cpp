#include "scene/SceneParts.h"

namespace ilavi {

void buildPauseScreen(SceneParts&) {}

}  // namespace ilavi
