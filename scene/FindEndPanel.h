// The find mode's end screens: the summary of the game beside the mode's leaderboard, the
// summary of a practice round, which has no leaderboard, and the daily tour's beside the day's.
#pragma once

namespace ilavi {

class Scene;
class GameObject;
class SelectionScript;
class PracticeScript;
class DailyScript;

// Fills the find mode's `panelEndGame` and wires its summary label and list into the mode.
void buildFindEndPanel(Scene& scene, GameObject& end, SelectionScript& find);
// Fills its `panelPracticeEnd` and wires the summary label.
void buildPracticeEndPanel(Scene& scene, GameObject& end, PracticeScript& practice);
// Fills the daily tour's end panel and wires its labels and list into the mode.
void buildDailyEndPanel(Scene& scene, GameObject& end, DailyScript& daily);

}  // namespace ilavi
