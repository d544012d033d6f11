/*
 * Maps asset names to files under one folder, either as bytes or as a file address. Both read()
 * and pageUrl() pass the name through isAssetName() before joining it to the folder, so a name
 * with ".." parts or a leading slash is turned away before the file system is asked.
 */
#include "platform/assets/AssetFolder.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <utility>

namespace ilavi {

namespace fs = std::filesystem;

AssetFolder::AssetFolder(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) folder_ = ".";
}

bool isAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\\') != std::string::npos)
        return false;
    std::size_t start = 0;
    // "map/a.bin" yields "map", then "a.bin"; start then passes the size and the loop ends. A
    // doubled slash yields an empty part and is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::vector<unsigned char>> AssetFolder::read(const std::string& name, std::string& why) const {
    if (!isAssetName(name)) {
        why = "\"" + name + "\" names no file of the assets";
        return std::nullopt;
    }
    const fs::path file = fs::path(folder_) / name;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        why = file.string() + " is missing";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(file, error);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || size > kLargestAsset) {
        why = file.string() + (error ? " cannot be read" : " is too large to be an asset");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // A file that shrank fails the read, and one that grew still has a byte to peek at. An empty
    // file passes and gives an empty vector.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)) ||
        in.peek() != std::ifstream::traits_type::eof()) {
        why = file.string() + " cannot be read, or changed while it was read";
        return std::nullopt;
    }
    return bytes;
}

std::string AssetFolder::pageUrl(const std::string& name) const {
    if (!isAssetName(name)) return {};
    std::error_code ec;
    const fs::path page = fs::absolute(fs::path(folder_) / name, ec).lexically_normal();
    std::string url = "file://";
    // The unsigned type matters: isalnum() is undefined for negative values, and the shift must
    // give an index of 0 to 15. A space, 0x20, becomes %20.
    for (unsigned char ch : page.generic_string()) {
        if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            url += static_cast<char>(ch);
        } else {
            const char* hex = "0123456789ABCDEF";
            url += '%';
            url += hex[ch >> 4];
            url += hex[ch & 15];
        }
    }
    return url;
}

std::string findAssetFolder(const std::vector<std::string>& candidates) {
    std::error_code ec;
    // With an error code, a candidate that cannot be examined counts as no folder instead of
    // throwing.
    for (const std::string& folder : candidates)
        if (!folder.empty() && fs::is_directory(folder, ec)) return folder;
    return {};
}

}  // namespace ilavi
