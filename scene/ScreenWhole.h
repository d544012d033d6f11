// Whether the interface shows whole: the elements a player sees or presses that the screen's
// edge cuts, for the scripts' layout check on every screen size.
#pragma once

#include <string>
#include <vector>

namespace ilavi {

class Scene;

// "name [x y w h]" for each visible element of the scene's canvases that reaches past the
// screen's edge. A list's rows scroll under their window and are cut by it on purpose; the
// window itself is checked.
std::vector<std::string> elementsCutOff(const Scene& scene);

}  // namespace ilavi
