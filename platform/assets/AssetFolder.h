// Assets as the files of one folder: the desktop's installed or built assets, and the page's
// preloaded file system, which is a folder too. Only names inside the folder are read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"

namespace ilavi {

class AssetFolder : public Assets {
public:
    explicit AssetFolder(std::string folder);

    std::optional<std::vector<unsigned char>> read(const std::string& name, std::string& why) const override;
    // A file:// address (a browser's page strips it back to the path it serves the file at).
    std::string pageUrl(const std::string& name) const override;
    std::string where() const override { return folder_; }

    // No shipped file is near this; a larger one is no asset of ours.
    static constexpr std::uintmax_t kLargestAsset = 64u << 20;

private:
    std::string folder_;
};

// The first of `candidates` that is a folder, or "" when none is.
std::string findAssetFolder(const std::vector<std::string>& candidates);

// What names a file of the assets: a relative path of plain parts, none of them "." or "..".
bool isAssetName(const std::string& name);

}  // namespace ilavi
