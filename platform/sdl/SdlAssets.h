// The program's own assets, where this platform keeps them: on the desktop the assets/ folder
// beside the program (a build folder, or an unpacked release), else the installed share
// folder; in a browser the page's preloaded files at /assets.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/Assets.h"

namespace ilavi {

// The assets, or nullptr with a message for the player in `why` when there are none.
std::shared_ptr<const Assets> openProgramAssets(std::string& why);

}  // namespace ilavi
