// The assets as a folder's files: only names inside the folder are read, whatever a name
// tries, and a page of the assets opens at a file:// address a browser can take.
#include "platform/assets/AssetFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ilavi {
namespace {

namespace fs = std::filesystem;

TEST(AssetFolder, ReadsOnlyNamesInsideTheFolder) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("ilavi-assets-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets/map");
    fs::create_directories(root / "assets/folder");
    std::ofstream(root / "assets/map/a.bin") << "map";
    // This file really exists beside the assets, so a refusal of ../secret.txt comes from the name
    // and not from a missing file.
    std::ofstream(root / "secret.txt") << "not an asset";
    const AssetFolder assets((root / "assets").string());

    std::string why;
    EXPECT_EQ(assets.read("map/a.bin", why), (std::vector<unsigned char>{'m', 'a', 'p'})) << why;
    // Two kinds of refusal: a name of the wrong form is turned down even where it would resolve to
    // a real file, as map//a.bin would, while a well-formed name with no regular file behind it,
    // such as a directory, is missing.
    const struct {
        std::string name;
        const char* why;
    } refused[] = {
        {"../secret.txt", "names no file of the assets"},
        {"map/../../secret.txt", "names no file of the assets"},
        {(root / "secret.txt").string(), "names no file of the assets"},
        {"map//a.bin", "names no file of the assets"},
        {"./map/a.bin", "names no file of the assets"},
        {"map\\a.bin", "names no file of the assets"},
        {"", "names no file of the assets"},
        {"map/absent.bin", "is missing"},
        {"folder", "is missing"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Cleared so that the previous row's reason cannot satisfy this one.
        why.clear();
        EXPECT_FALSE(assets.read(c.name, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(assets.pageUrl(c.name).find("secret"), std::string::npos);
    }
    // Letters outside ASCII are escaped byte by byte in UTF-8, so İ becomes %C4%B0; slashes stay.
    EXPECT_EQ(AssetFolder("/opt/İl Avı/assets").pageUrl("privacy.html"),
              "file:///opt/%C4%B0l%20Av%C4%B1/assets/privacy.html");
    fs::remove_all(root);
}

}  // namespace
}  // namespace ilavi
