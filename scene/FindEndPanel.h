// The find mode's end screens: the summary of the game beside the mode's leaderboard, and the
// summary of a practice round, which has no leaderboard.
#pragma once

namespace ilavi {

class Scene;
class GameObject;
class SelectionScript;
class PracticeScript;

// Fills the find mode's `panelEndGame` and wires its summary label and list into the mode.
void buildFindEndPanel(Scene& scene, GameObject& end, SelectionScript& find);
// Fills its `panelPracticeEnd` and wires the summary label.
void buildPracticeEndPanel(Scene& scene, GameObject& end, PracticeScript& practice);

}  // namespace ilavi
