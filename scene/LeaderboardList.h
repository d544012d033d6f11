// A leaderboard list, for the leaderboard screen and the end panels of the modes: column
// titles over a scrolling window of rows, an inactive row template that the database handler
// copies once per record, and the loading label.
#pragma once

#include "platform/engine/Math.h"

namespace ilavi {

class Scene;
class GameObject;

struct LeaderboardList {
    GameObject* root = nullptr;         // the list's panel: column titles over the window
    GameObject* view = nullptr;         // the window under the titles; carries the scroll view
    GameObject* scrollPanel = nullptr;  // the row template, four levels below `view`
    GameObject* loadingText = nullptr;  // the loading label
};

// A list under parent, placed like uiObject (anchor, position from it, size), with the
// template named "scrollPanel" and the label "loadingText" as the owners' fields are. The end
// panels ask for 25 rows, the leaderboard screen for 100; the list scrolls whatever comes.
LeaderboardList buildLeaderboardList(Scene& scene, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size);

}  // namespace ilavi
