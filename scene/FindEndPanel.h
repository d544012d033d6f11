// The find mode's end screen: the summary of the game beside the mode's leaderboard.
#pragma once

namespace ilavi {

class Scene;
class GameObject;
class SelectionScript;

// Fills the find mode's `panelEndGame` and wires its summary label and list into the mode.
void buildFindEndPanel(Scene& scene, GameObject& end, SelectionScript& find);

}  // namespace ilavi
