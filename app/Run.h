// Runs the game as the options say: builds the scene, picks the backend (a window, or none
// with --headless), plays the script and writes the last screenshot.
#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace ilavi {

// The exit status: 0 done; 1 a failed script check, no display, or a file not written;
// 2 a bad script.
int runGame(const Options& options, std::ostream& errors);

}  // namespace ilavi
