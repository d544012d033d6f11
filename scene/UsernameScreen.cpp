#include "scene/SceneParts.h"

namespace ilavi {

void buildUsernameScreen(SceneParts&) {}

}  // namespace ilavi
