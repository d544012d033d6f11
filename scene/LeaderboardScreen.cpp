#include "scene/SceneParts.h"

namespace ilavi {

void buildLeaderboardScreen(SceneParts&) {}

}  // namespace ilavi
