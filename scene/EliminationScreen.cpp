#include "scene/SceneParts.h"

namespace ilavi {

void buildEliminationScreen(SceneParts&) {}

}  // namespace ilavi
