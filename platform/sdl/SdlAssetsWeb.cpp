// The page packs its assets at /assets of its file system (--preload-file), ready before main.
#include "platform/sdl/SdlAssets.h"

#include "platform/assets/AssetFolder.h"

namespace ilavi {

std::shared_ptr<const Assets> openProgramAssets(std::string&) {
    return std::make_shared<const AssetFolder>("/assets");
}

}  // namespace ilavi
