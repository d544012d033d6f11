#include "scene/SceneParts.h"

namespace ilavi {

void buildExplorerScreen(SceneParts&) {}

}  // namespace ilavi
