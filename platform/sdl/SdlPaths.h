// Folders the system gives the program through SDL, for code that must not include SDL itself.
#pragma once

#include <string>

namespace ilavi {

// The player's data folder for this game (created if missing), ending in '/'; "" when the
// system has none.
std::string sdlPrefPath(const char* org, const char* app);
// The folder the program was started from, ending in '/'; "" when it cannot be told.
std::string sdlBasePath();

}  // namespace ilavi
