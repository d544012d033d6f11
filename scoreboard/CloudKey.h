// The one rule for keys the game puts into cloud paths.
#pragma once

#include <string_view>

namespace ilavi {

// A category or a player key names exactly one level of the tree. An empty text would name
// the level above (a delete would then remove a whole category) and a '/' a level below.
inline bool isOneKey(std::string_view key) { return !key.empty() && key.find('/') == std::string_view::npos; }

}  // namespace ilavi
