// The program's own assets, where this platform keeps them: on the desktop the assets/ folder
// beside the program (a build folder, or an unpacked release), else the installed share
// folder; in a browser the page's preloaded files at /assets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"

namespace ilavi {

// The folders looked in, in order, for a program in `programDir` (ending in '/').
std::vector<std::string> assetFolderCandidates(const std::string& programDir);
// The assets, or nullptr with a message for the player in `why` when there are none.
std::shared_ptr<const Assets> openProgramAssets(std::string& why);

}  // namespace ilavi
