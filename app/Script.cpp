/*
 * Turns script text into lines ready to run and a list of problems, and holds the table of
 * built-in commands. parseScript takes the first word of each line, looks it up among the
 * built-ins and the extensions, cuts the remainder with split and, for a built-in, tests the words
 * with checkWord. No command runs while reading: a row's run function gets the stored strings
 * later, converts the ones it needs again and calls ScriptSteps. That second conversion relies on
 * the first check, so the kinds listed in a row must match what its function reads.
 */
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "app/ScriptKeys.h"
#include "platform/engine/Decimal.h"
#include "platform/input/Input.h"

namespace ilavi {

namespace {

using Args = std::vector<std::string>;

// Arguments were checked when the script was read.
double number(const std::string& s) { return parseScriptNumber(s).value_or(0); }
float num(const std::string& s) { return static_cast<float>(number(s)); }
// Reads a[i] and a[i + 1] without a bounds check; split has already matched the argument count to
// the row's words.
Vec2 point(const Args& a, std::size_t i) { return {num(a[i]), num(a[i + 1])}; }

// The first call presses at the start point whatever t is, and later calls move along the straight
// line. For "drag 0 0 100 0 2" a call with t = 0.5 moves to (50, 0).
void drag(ScriptSteps& steps, const Args& a) {
    const Vec2 from = point(a, 0), to = point(a, 2);
    // The points are captured by value because the step is played in later frames, after this
    // function has returned and its locals are gone.
    steps.timed(number(a[4]), [from, to](Input& in, float t, bool first) {
        if (first)
            in.pointerPress(from);
        else
            in.pointerMove({lerp(from.x, to.x, t), lerp(from.y, to.y, t)});
    });
    // A step of its own, so the release comes in the frame after the last move and at the exact
    // end point.
    steps.input([to](Input& in) { in.pointerRelease(to); });
}

void pinch(ScriptSteps& steps, const Args& a) {
    const Vec2 centre = point(a, 0);
    const float from = num(a[2]), to = num(a[3]);
    // The fingers lie on a horizontal line, half the distance to each side: centre (200, 100) and
    // distance 80 give (160, 100) and (240, 100).
    auto fingers = [centre](float distance) {
        return std::pair{Vec2{centre.x - distance / 2, centre.y}, Vec2{centre.x + distance / 2, centre.y}};
    };
    steps.timed(number(a[4]), [fingers, from, to](Input& in, float t, bool first) {
        const auto [p, q] = fingers(lerp(from, to, t));
        if (first) {
            in.touchBegin(kPinchFingers[0], p);
            in.touchBegin(kPinchFingers[1], q);
            in.pointerPress(p);
        } else {
            in.touchMove(kPinchFingers[0], p);
            in.touchMove(kPinchFingers[1], q);
            in.pointerMove(p);
        }
    });
    // The end positions come from the target distance itself, so they don't depend on the last
    // interpolated frame. Both finger ids begun above are ended together with the pointer.
    const auto ends = fingers(to);
    steps.input([ends](Input& in) {
        in.touchEnd(kPinchFingers[0], ends.first);
        in.touchEnd(kPinchFingers[1], ends.second);
        in.pointerRelease(ends.first);
    });
}

void key(ScriptSteps& steps, const Args& a) {
    // Dereferenced without a test: checkWord lets a KeyName through only when scriptKey knows it.
    const ScriptKey k = *scriptKey(a[0]);
    steps.input([k](Input& in) {
        if (k.back)
            in.pressBack();
        else
            in.pressKey(k.key);
    });
}

// The built-in language, one row a command.
const std::vector<ScriptBuiltin>& builtins() {
    using enum ScriptBuiltin::Arg;
    using S = ScriptSteps;
    // Built once, on the first call, and unchanged afterwards, because each parsed built-in line
    // keeps a pointer to its row. The arguments reach run in the order of the kinds, with a text
    // argument after them.
    static const std::vector<ScriptBuiltin> table{
        {"wait", {NonNegative}, false, "wait SECONDS", [](S& s, const Args& a) { s.gameTime(number(a[0])); }},
        {"frames", {Count}, false, "frames N", [](S& s, const Args& a) { s.frames(static_cast<long>(number(a[0]))); }},
        {"sleep", {NonNegative}, false, "sleep SECONDS", [](S& s, const Args& a) { s.wallTime(number(a[0])); }},
        {"wait-file", {}, true, "wait-file FILE", [](S& s, const Args& a) { s.waitForFile(a[0]); }},
        {"press", {Number, Number}, false, "press X Y",
         [](S& s, const Args& a) { s.input([p = point(a, 0)](Input& in) { in.pointerPress(p); }); }},
        {"move", {Number, Number}, false, "move X Y",
         [](S& s, const Args& a) { s.input([p = point(a, 0)](Input& in) { in.pointerMove(p); }); }},
        {"release", {Number, Number}, false, "release X Y",
         [](S& s, const Args& a) { s.input([p = point(a, 0)](Input& in) { in.pointerRelease(p); }); }},
        {"click", {Number, Number}, false, "click X Y", [](S& s, const Args& a) { s.click(point(a, 0)); }},
        {"tap", {Number, Number}, false, "tap X Y", [](S& s, const Args& a) { s.click(point(a, 0)); }},
        {"click-frames", {FrameCount}, false, "click-frames 1|2",
         [](S& s, const Args& a) { s.setClickFrames(a[0] == "1" ? 1 : 2); }},
        {"drag", {Number, Number, Number, Number, NonNegative}, false, "drag X1 Y1 X2 Y2 SECONDS", drag},
        {"pinch", {Number, Number, NonNegative, NonNegative, NonNegative}, false, "pinch X Y FROM TO SECONDS", pinch},
        {"wheel", {Number, Number, Number}, false, "wheel X Y AMOUNT",
         [](S& s, const Args& a) {
             // The values are worked out when the command runs and stored in the closure, so it
             // holds no reference to the argument list. Move and wheel share one frame, the move
             // first.
             s.input([p = point(a, 0), amount = num(a[2])](Input& in) {
                 in.pointerMove(p);
                 in.addWheel(amount);
             });
         }},
        {"back", {}, false, "back", [](S& s, const Args&) { s.input([](Input& in) { in.pressBack(); }); }},
        {"key", {KeyName}, false, "key NAME", key},
        {"type", {}, true, "type TEXT",
         [](S& s, const Args& a) { s.input([text = a[0]](Input& in) { in.typeText(text); }); }},
        {"screenshot", {}, true, "screenshot FILE", [](S& s, const Args& a) { s.screenshot(a[0]); }},
        {"screen", {Size, Size}, false, "screen W H",
         [](S& s, const Args& a) { s.setScreenSize(static_cast<int>(number(a[0])), static_cast<int>(number(a[1]))); }},
        {"pixel-ratio", {Ratio}, false, "pixel-ratio R",
         [](S& s, const Args& a) { s.setPixelRatio(num(a[0])); }},
        {"quit", {}, false, "quit", [](S& s, const Args&) { s.quit(); }},
    };
    return table;
}

// The match is exact, so case matters. The pointer stays good as long as the static table does;
// null means no such built-in.
const ScriptBuiltin* findBuiltin(std::string_view name) {
    for (auto& b : builtins())
        if (b.name == name) return &b;
    return nullptr;
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view skipSpace(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    return s;
}

// The next word of s, taken off its front.
std::string_view takeWord(std::string_view& s) {
    s = skipSpace(s);
    std::size_t n = 0;
    while (n < s.size() && !isSpace(s[n])) ++n;
    // A view into the caller's text, not a copy, and empty when only spaces were left. The space
    // after the word stays in s for the next call to skip.
    std::string_view word = s.substr(0, n);
    s.remove_prefix(n);
    return word;
}

// Screen coordinates and seconds beyond this are typing mistakes, and would not fit a float.
constexpr double kLargestNumber = 1e9;

std::optional<long long> whole(std::string_view s) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end test refuses trailing characters, so "12x" and "1.5" fail. A value too large for
    // long long sets ec and is refused too.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// What is wrong with one word for its kind of argument; empty when it is good.
std::string checkWord(ScriptBuiltin::Arg kind, std::string_view w) {
    using Arg = ScriptBuiltin::Arg;
    const std::string quoted = "\"" + std::string(w) + "\"";
    switch (kind) {
        case Arg::Number:
            return parseScriptNumber(w) ? "" : quoted + " is not a number";
        case Arg::NonNegative: {
            auto v = parseScriptNumber(w);
            if (!v) return quoted + " is not a number";
            return *v >= 0 ? "" : quoted + " must be 0 or more";
        }
        case Arg::Count:
        case Arg::Size: {
            auto v = whole(w);
            if (!v) return quoted + " is not a whole number";
            // "frames 0" is allowed, while a screen side must be at least 1.
            const long long least = kind == Arg::Count ? 0 : 1;
            if (*v < least) return quoted + " must be " + std::to_string(least) + " or more";
            // The same ceiling as kLargestNumber. If this one were higher, a larger count would
            // pass here and then be turned into 0 by number() when the command runs.
            if (*v > 1'000'000'000) return quoted + " is too large";
            return "";
        }
        case Arg::Ratio: {
            auto v = parseScriptNumber(w);
            if (!v) return quoted + " is not a number";
            // Both ends of the range are accepted, and the ratio need not be whole.
            return *v >= 0.5 && *v <= 8 ? "" : quoted + " must be from 0.5 to 8";
        }
        case Arg::KeyName:
            return scriptKey(w) ? "" : "unknown key " + quoted + " (" + std::string(kScriptKeyNames) + ")";
        case Arg::FrameCount:
            return w == "1" || w == "2" ? "" : quoted + " must be 1 or 2";
    }
    return "";
}

// Splits what follows a command's name into `words` words and, if `text`, the rest of the line.
// Without a text argument a '#' starts a comment. Empty when the line does not fit the shape.
std::optional<std::vector<std::string>> split(std::string_view rest, std::size_t words, bool text,
                                              std::string& problem) {
    std::vector<std::string> out;
    if (!text) {
        // The cut is made at the first '#', even inside a word: "click 10 20#30" leaves the
        // arguments 10 and 20.
        if (auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
        while (!skipSpace(rest).empty()) out.emplace_back(takeWord(rest));
        // Too many words are refused just as too few are.
        if (out.size() != words) {
            problem = "needs " + std::to_string(words) + (words == 1 ? " argument" : " arguments") + ", got " +
                      std::to_string(out.size());
            return std::nullopt;
        }
        return out;
    }
    // The built-ins with text have no words before it, so this loop only does work for extensions.
    for (std::size_t i = 0; i < words; ++i) {
        std::string_view w = takeWord(rest);
        if (w.empty()) {
            problem = "needs " + std::to_string(words) + " words before the text";
            return std::nullopt;
        }
        out.emplace_back(w);
    }
    // Spaces before the text are dropped but those after it are kept, and '#' is an ordinary
    // character here.
    rest = skipSpace(rest);
    if (rest.empty()) {
        problem = "needs text at the end";
        return std::nullopt;
    }
    out.push_back(unescapeScriptText(rest));
    return out;
}

}  // namespace

std::optional<double> parseScriptNumber(std::string_view s) {
    std::optional<double> v = parseDecimal(s);
    // Written as a negated <= so that NaN, which fails every comparison, is refused as well. 1e9
    // itself passes.
    if (!v || !(std::abs(*v) <= kLargestNumber)) return std::nullopt;
    return v;
}

std::string unescapeScriptText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // One pass from left to right, so a produced backslash is not read again: two backslashes
        // and an "n" give a backslash and an "n", not a line break. Other pairs, and a lone
        // backslash at the end, stay as written.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A bad line is recorded and reading goes on, so one pass finds the problems of the whole script.
// Names and arguments are copied, so the result does not need the source text afterwards.
ParsedScript parseScript(std::string_view source, const ScriptCommands* extensions) {
    ParsedScript out;
    int lineNo = 0;
    while (!source.empty()) {
        // Counted before blank and comment lines are skipped, so the numbers match the file.
        ++lineNo;
        std::size_t eol = source.find('\n');
        std::string_view line = source.substr(0, eol);
        source.remove_prefix(eol == std::string_view::npos ? source.size() : eol + 1);
        // Removes the rest of a CRLF line end. isSpace does not cover '\r', so "quit\r" would
        // otherwise be an unknown command.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::string_view rest = skipSpace(line);
        if (rest.empty() || rest.front() == '#') continue;
        const std::string name(takeWord(rest));
        const ScriptBuiltin* builtin = findBuiltin(name);
        // A name may belong to both. The built-in is tried first, and the extension gets the line
        // only if it does not fit the built-in.
        const ScriptCommands::Command* extension = extensions ? extensions->find(name) : nullptr;
        if (!builtin && !extension) {
            out.problems.push_back({lineNo, "unknown command \"" + name + "\""});
            continue;
        }

        std::string problem;
        if (builtin) {
            // split works on its own copy of the view, so rest is still whole if the extension has
            // to read it again.
            auto args = split(rest, builtin->words.size(), builtin->text, problem);
            // Stops at the first bad word. Indexing is in range because a successful split returns
            // at least one entry for each kind.
            for (std::size_t i = 0; args && problem.empty() && i < builtin->words.size(); ++i)
                problem = checkWord(builtin->words[i], (*args)[i]);
            if (args && problem.empty()) {
                out.lines.push_back({lineNo, name, std::move(*args), builtin, nullptr});
                continue;
            }
            problem = std::string(builtin->usage) + ": " + problem;
        }
        if (extension) {
            std::string own;
            // A negative word count is raised to 0 before the cast, which would otherwise make it
            // huge. The words are not checked for kind here.
            auto args = split(rest, static_cast<std::size_t>(std::max(0, extension->words)), extension->text, own);
            if (args) {
                out.lines.push_back({lineNo, name, std::move(*args), nullptr, extension});
                continue;
            }
            const std::string usage = extension->usage.empty() ? name : extension->usage;
            // When both forms fail, the message gives the built-in's usage and reason, then just
            // the extension's usage; the reason in own is left out.
            problem = builtin ? problem + "; or " + usage : usage + ": " + own;
        }
        out.problems.push_back({lineNo, problem});
    }
    return out;
}

}  // namespace ilavi
