// Runs the game as the options say: builds the scene, picks the backend (a window, or none
// with --headless), plays the script and writes the last screenshot.
#pragma once

#include <functional>
#include <iosfwd>

#include "app/Options.h"

namespace ilavi {

class HeadlessBackend;
class ScriptRunner;

// The exit status: 0 done, or another game already running on the data folder (which it
// leaves to it); 1 a failed script check, no display, a file not written, or no readable map;
// 2 a bad script. `ended` hears it once, when the script is over (the player may play on) or
// else as the game ends: in a browser, where the frames go on after runGame has handed the
// loop to the page, it is the only one that does.
int runGame(const Options& options, std::ostream& errors, const std::function<void(int status)>& ended = {});

// The headless frame loop: frames of 1/60 s of game time, as fast as the machine allows (at
// the wall clock's pace during a script's `sleep`), with the script, if any, played into them.
// Ends after frameLimit frames, when the script is over, or when quit() says so.
void playHeadless(HeadlessBackend& backend, ScriptRunner* script, long frameLimit,
                  const std::function<bool()>& quit = {});

}  // namespace ilavi
