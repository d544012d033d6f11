// Input scripts that drive the game as a player would, one command a line:
//
//   wait SECONDS            let game time pass        frames N        let N frames pass
//   sleep SECONDS           let wall-clock time pass, frames running at 60 a second
//   wait-file FILE          let frames pass (60 a second) until FILE exists, written by whoever
//                           drives the game (a test's browser); at most a minute
//   press X Y · move X Y · release X Y               the primary pointer, in screen pixels
//   click X Y · tap X Y     press, one frame, release
//   drag X1 Y1 X2 Y2 SECONDS                         press, move over that game time, release
//   pinch X Y FROM TO SECONDS   two touches around (X, Y), their distance going from FROM to
//                           TO pixels; the first also drives the pointer, as on a phone
//   wheel X Y AMOUNT        the pointer to (X, Y) and the wheel axis by AMOUNT (0.1 = a notch up)
//   back                    the back key (Escape, Android back)
//   key NAME                escape|back|enter|return|backspace|delete|left|right|home|end|tab
//   type TEXT               typed text
//   screenshot FILE         the current frame as PNG (BMP for .bmp)
//   screen W H              the screen size in pixels
//   pixel-ratio R           screen pixels per window point (3: a phone's page), without a window
//   click-frames 1|2        a click's press and release in one frame, or in two
//   quit                    end the run
//
// Words are separated by spaces; a text argument (TEXT, FILE) runs to the end of the line, where
// "\n" stands for a line break and "\\" for a backslash. Elsewhere "#" starts a comment. Each
// input command is delivered in a frame of its own. The scene adds commands of its own through
// ScriptCommands (scene/ScriptCommands.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "scene/ScriptCommands.h"

namespace ilavi {

class Input;

// What the built-in commands run: steps queued on the runner that plays the script.
class ScriptSteps {
public:
    virtual ~ScriptSteps() = default;
    // Input delivered in a frame of its own.
    virtual void input(std::function<void(Input&)> fn) = 0;
    // A press and release, in one frame or in two as `click-frames` last said.
    virtual void click(Vec2 screen) = 0;
    virtual void setClickFrames(int frames) = 0;
    virtual void frames(long count) = 0;
    virtual void gameTime(double seconds) = 0;
    virtual void wallTime(double seconds) = 0;
    virtual void waitForFile(const std::string& path) = 0;
    // Input every frame for that much game time; progress runs from 0 (the first frame) to 1.
    virtual void timed(double seconds, std::function<void(Input&, float progress, bool first)> fn) = 0;
    virtual void screenshot(const std::string& path) = 0;
    virtual void setScreenSize(int width, int height) = 0;
    virtual void setPixelRatio(float ratio) = 0;
    virtual void quit() = 0;
};

// A built-in command: its name, the kind of each word, whether a text argument ends the line,
// its usage, and what it runs with the arguments it was read with.
struct ScriptBuiltin {
    enum class Arg { Number, NonNegative, Count, Size, Ratio, KeyName, FrameCount };
    std::string_view name;
    std::vector<Arg> words;
    bool text;
    std::string_view usage;
    void (*run)(ScriptSteps& steps, const std::vector<std::string>& args);
};

// Finger ids a pinch uses.
inline constexpr long kPinchFingers[2] = {9001, 9002};

struct ScriptLine {
    int line = 0;  // 1-based, in the file
    std::string name;
    std::vector<std::string> args;  // the words, then the text argument if there is one
    const ScriptBuiltin* builtin = nullptr;              // the built-in command this line runs
    const ScriptCommands::Command* extension = nullptr;  // or the scene's
};

struct ScriptProblem {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptLine> lines;
    std::vector<ScriptProblem> problems;  // every bad line, in order
    bool ok() const { return problems.empty(); }
};

// Reads a whole script. `extensions` (may be null) must outlive the result.
ParsedScript parseScript(std::string_view source, const ScriptCommands* extensions);

// A text argument with its escapes replaced.
std::string unescapeScriptText(std::string_view text);
// A number argument ("12", "-0.5", "1e3"); nullopt for anything else, infinities included.
std::optional<double> parseScriptNumber(std::string_view word);

}  // namespace ilavi
