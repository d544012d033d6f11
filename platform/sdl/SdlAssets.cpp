#include "platform/sdl/SdlAssets.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/AssetFolder.h"
#include "platform/sdl/SdlPaths.h"

namespace ilavi {
namespace {

// The folders looked in, in order, for a program in `programDir` (ending in '/').
std::vector<std::string> assetFolderCandidates(const std::string& programDir) {
    // The installed layout: bin/ilavi beside share/ilavi/assets, however the prefix moves.
    const std::filesystem::path here(programDir);
    return {(here / "assets").lexically_normal().string(),
            (here / ILAVI_INSTALLED_ASSETS).lexically_normal().string()};
}

}  // namespace

std::shared_ptr<const Assets> openProgramAssets(std::string& why) {
    const std::string programDir = sdlBasePath();
    if (programDir.empty()) {
        why = "the system does not tell the program's own folder, where its assets are";
        return nullptr;
    }
    const std::vector<std::string> candidates = assetFolderCandidates(programDir);
    const std::string folder = findAssetFolder(candidates);
    if (folder.empty()) {
        why = "the game's assets are missing: no folder " + candidates[0] + " or " + candidates[1] +
              " (install the game with cmake --install, or keep the assets/ folder beside the program)";
        return nullptr;
    }
    return std::make_shared<const AssetFolder>(folder);
}

}  // namespace ilavi
