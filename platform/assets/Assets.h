// The files the game ships with (the map, the fonts, the privacy page), read by name through
// the platform's own store of them: a folder on the desktop, the page's preloaded file system
// in a browser, an application's packed assets elsewhere. Game code never opens them by path.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ilavi {

class Assets {
public:
    virtual ~Assets() = default;

    // The whole of the asset `name`, a relative path such as "map/provinces.bin"; nullopt, with
    // the reason in `why`, when it is missing or cannot be read.
    virtual std::optional<std::vector<unsigned char>> read(const std::string& name, std::string& why) const = 0;
    // An address a web browser opens the asset at (a page that ships with the game); empty
    // when the store has none to give.
    virtual std::string pageUrl(const std::string& name) const = 0;
    // Where the assets come from, for messages.
    virtual std::string where() const = 0;
};

}  // namespace ilavi
