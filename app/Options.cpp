/*
 * Turns a list of arguments, plus an environment lookup passed in as a function, into an Options
 * value or one error message. parseOptions walks the arguments once, splitting "--name=value" and
 * letting Parser fetch other values from the next argument. It then settles the leaderboard
 * address and token between command line and environment, and checks the chosen address last. The
 * first problem ends the parse, and its message goes through withoutSecrets before the caller sees
 * it.
 */
#include "app/Options.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/db/DatabaseUrl.h"
#include "platform/system/DesktopSystem.h"

namespace ilavi {

namespace {

// Both limits are inclusive and hold for each side; the --window error message is built from them.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;

// Succeeds only when the whole of s is one decimal number that fits Int: from_chars skips no
// spaces and takes no '+'. On failure out may still have been written, as with "12abc", which
// stores 12 and returns false.
template <class Int>
bool parseInt(std::string_view s, Int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// A mistyped command line can put the token where an option or a value was expected (pasted
// twice, or without its option); no message may show it.
std::string withoutSecrets(std::string message, const std::vector<std::string>& args, const Environment& env) {
    // Candidates come from the environment and both spellings of the option, however far parsing
    // got. With "--database-auth T T" the second T is an unexpected argument, but the first put
    // its text on this list, so the message shows stars.
    std::vector<std::string> secrets;
    if (auto e = env("ILAVI_DATABASE_AUTH")) secrets.push_back(*e);
    const std::string inlineForm = "--database-auth=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--database-auth" && i + 1 < args.size()) secrets.push_back(args[i + 1]);
        if (args[i].starts_with(inlineForm)) secrets.push_back(args[i].substr(inlineForm.size()));
    }
    for (const std::string& secret : secrets) {
        // An empty string is found at any position, so without this the loop below would insert
        // stars without end.
        if (secret.empty()) continue;
        // The search resumes after the three stars just written; starting again at the same place
        // would find a secret such as "*" inside its own mask for ever.
        for (auto at = message.find(secret); at != std::string::npos; at = message.find(secret, at + 3))
            message.replace(at, secret.size(), "***");
    }
    return message;
}

// Splits at the first lower-case 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails
// because "720x2" is not a whole number. w and h may be changed even when the result is false.
bool parseWindow(std::string_view s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string_view::npos) return false;
    return parseInt(s.substr(0, x), w) && parseInt(s.substr(x + 1), h) && w >= kMinWindowSide &&
           h >= kMinWindowSide && w <= kMaxWindowSide && h <= kMaxWindowSide;
}

bool isWebAddress(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return (starts("https://") || starts("http://")) && DesktopSystem::isOpenableUrl(url);
}

struct Parser {
    const std::vector<std::string>& args;
    std::size_t i = 0;
    std::string error;

    // The value of the option at args[i]: after '=' or the next argument.
    std::optional<std::string> value(const std::string& name, const std::optional<std::string>& inlineValue) {
        // An inline value counts even when empty, so "--seed=" yields "" here and it is left to
        // the caller to refuse it.
        if (inlineValue) return inlineValue;
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // Moving i makes the loop in parseOptions step over the value. The argument is taken
        // whatever it looks like, so a value may begin with a dash.
        return args[++i];
    }
};

}  // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    // A variable that is set but empty gives "", not nullopt.
    if (const char* v = std::getenv(name.c_str())) return std::string(v);
    return std::nullopt;
}

ParsedOptions parseOptions(const std::vector<std::string>& args, const Environment& env, const std::string& pageOrigin) {
    ParsedOptions out;
    Options& o = out.options;
    o.pageOrigin = pageOrigin;
    // Optional, so that an option given with an empty value stays distinct from one not given; the
    // environment fallback below depends on it.
    std::optional<std::string> url, auth, board;
    Parser p{args, 0, {}};
    // Each error return goes through here, so that the masking cannot be missed; a new check
    // should do the same.
    auto fail = [&](std::string message) {
        out.error = withoutSecrets(std::move(message), args, env);
        return out;
    };

    for (; p.i < args.size(); ++p.i) {
        std::string name = args[p.i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits: "--data-dir=/a=b" gives the value "/a=b". The value must be
        // copied out before the name is cut.
        if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        auto flag = [&](bool& field) {
            if (inlineValue) return false;
            field = true;
            return true;
        };
        // Leaves the field alone and p.error filled when there is no value. A repeated option
        // overwrites the earlier one.
        auto text = [&](std::string& field) {
            auto v = p.value(name, inlineValue);
            if (!v) return false;
            field = *v;
            return true;
        };

        if (name == "--help" || name == "-h") {
            if (!flag(o.help)) return fail(name + " takes no value");
        } else if (name == "--fullscreen") {
            if (!flag(o.fullscreen)) return fail(name + " takes no value");
        } else if (name == "--headless") {
            if (!flag(o.headless)) return fail(name + " takes no value");
        } else if (name == "--data-dir") {
            if (!text(o.dataDir)) return fail(p.error);
            if (o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (name == "--database-url") {
            std::string v;
            if (!text(v)) return fail(p.error);
            url = v;
        } else if (name == "--board-url") {
            std::string v;
            if (!text(v)) return fail(p.error);
            board = v;
        } else if (name == "--database-auth") {
            std::string v;
            if (!text(v)) return fail(p.error);
            auth = v;
        } else if (name == "--privacy-url" || name == "--store-url") {
            std::string v;
            if (!text(v)) return fail(p.error);
            if (!isWebAddress(v)) return fail(name + " needs an http:// or https:// address");
            (name == "--privacy-url" ? o.privacyUrl : o.storeUrl) = v;
        } else if (name == "--window") {
            std::string v;
            if (!text(v)) return fail(p.error);
            if (!parseWindow(v, o.windowWidth, o.windowHeight))
                return fail("--window needs WIDTHxHEIGHT with sides from " + std::to_string(kMinWindowSide) +
                            " to " + std::to_string(kMaxWindowSide) + ", like 1280x720 (got \"" + v + "\")");
        } else if (name == "--frames") {
            std::string v;
            if (!text(v)) return fail(p.error);
            // parseInt accepts 0 and negative numbers for an int, so the lower bound needs its own
            // test; 0 is kept to mean no limit.
            if (!parseInt(v, o.frames) || o.frames < 1)
                return fail("--frames needs a whole number of frames, 1 or more (got \"" + v + "\")");
        } else if (name == "--seed") {
            std::string v;
            std::uint64_t seed = 0;
            if (!text(v)) return fail(p.error);
            // The unsigned type makes parseInt refuse "-1" by itself.
            if (!parseInt(v, seed)) return fail("--seed needs a whole number, 0 or more (got \"" + v + "\")");
            o.seed = seed;
        } else if (name == "--script") {
            if (!text(o.scriptFile)) return fail(p.error);
            if (o.scriptFile.empty()) return fail("--script needs a file");
        } else if (name == "--screenshot") {
            if (!text(o.screenshotFile)) return fail(p.error);
            if (o.screenshotFile.empty()) return fail("--screenshot needs a file");
        } else if (name.starts_with("-")) {
            // A name with two dashes has already lost its "=value" part, so the message doesn't
            // repeat the value.
            return fail("unknown option " + name);
        } else {
            return fail("unexpected argument \"" + name + "\" (options start with --)");
        }
    }

    // One leaderboard service: what the command line names wins over the environment.
    if (url && board && !url->empty() && !board->empty())
        return fail("--database-url and --board-url name two leaderboards; give one");
    // The environment is read only when neither address option was given, so --board-url never
    // clashes with a set ILAVI_DATABASE_URL. An empty "--database-url=" also keeps both variables
    // out, which selects the embedded leaderboard.
    if (!url && !board) {
        url = env("ILAVI_DATABASE_URL");
        board = env("ILAVI_BOARD_URL");
        if (url && board && !url->empty() && !board->empty())
            return fail("ILAVI_DATABASE_URL and ILAVI_BOARD_URL name two leaderboards; set one");
    }
    // The token falls back separately from the address, so an address from the command line can go
    // with a token from the environment.
    if (!auth) auth = env("ILAVI_DATABASE_AUTH");
    o.databaseUrl = url.value_or("");
    o.boardUrl = board.value_or("");
    o.databaseAuth = auth.value_or("");
    // The client would refuse the address and fault every upload: say so now instead.
    if (!o.databaseUrl.empty()) {
        if (auto error = db::databaseUrlError(o.databaseUrl); !error.empty())
            return fail("the database URL (--database-url or ILAVI_DATABASE_URL): " + error +
                        " (plain http:// is only for 127.0.0.1, localhost or [::1])");
    }
    if (!o.boardUrl.empty()) {
        // Only the board's check gets the page's origin, which is why the two messages list
        // different places for plain http.
        if (auto error = db::databaseUrlError(o.boardUrl, o.pageOrigin); !error.empty())
            return fail("the board URL (--board-url or ILAVI_BOARD_URL): " + error +
                        " (plain http:// is only for 127.0.0.1, localhost, [::1] or the page's own origin)");
    }
    return out;
}

// This text is kept by hand: a new option or a changed default must be entered here as well as in
// parseOptions or Options.
std::string optionsHelp() {
    return R"(Usage: ilavi [options]
İl Avı: find and explore Turkey's 81 provinces on the map.

  --data-dir DIR         where preferences and the leaderboard outbox are kept
                         (default: the system's data folder for the game)
  --database-url URL     the hosted leaderboard (environment: ILAVI_DATABASE_URL);
                         without it an embedded leaderboard is used
  --database-auth TOKEN  the hosted leaderboard's token (environment: ILAVI_DATABASE_AUTH)
  --board-url URL        our own leaderboard service, ilavi-board, instead of the hosted
                         one (environment: ILAVI_BOARD_URL); each player's records can be
                         written only from the device that made them
  --window WxH           window size, like 1280x720 (the default); also the picture size
                         of --headless
  --fullscreen           fill the screen
  --privacy-url URL      the privacy policy page the settings open
  --store-url URL        the game's store page the settings open
  --headless             run without a window or a display: 1/60 s of game time per frame
  --frames N             stop after N frames
  --script FILE          play the input script in FILE (see app/Script.h for the commands)
  --screenshot FILE      write the last frame to FILE, PNG (or BMP when FILE ends in .bmp)
  --seed N               make the game's random draws repeatable
  --help                 show this

Exit status: 0 done, 1 a script check failed, a file could not be written or the
map could not be read, 2 a bad option or a bad script line.
)";
}

}  // namespace ilavi
