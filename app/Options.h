// The program's command line: the command line wins over the environment, which wins over the
// defaults. Parsing is pure (the environment comes in as a function) so it can be tested.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ilavi {

struct Options {
    std::string dataDir;       // empty: the system's data folder for the game
    std::string databaseUrl;   // --database-url, else ILAVI_DATABASE_URL; empty: embedded leaderboard
    std::string databaseAuth;  // --database-auth, else ILAVI_DATABASE_AUTH; a secret
    // --board-url, else ILAVI_BOARD_URL: our own board (ilavi-board) instead of the hosted
    // database; at most one of the two is set.
    std::string boardUrl;
    // The browser only: the page's own origin, where a board may be plain http. Not an option.
    std::string pageOrigin;
    // The browser only: what is wrong with the page's config.json, in Turkish, for the player;
    // the leaderboard is then the one kept in the page. Not an option.
    std::string configNotice;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    std::string privacyUrl;  // empty: the game's own
    std::string storeUrl;    // empty: the game's own
    bool headless = false;
    int frames = 0;  // 0: no limit (a window runs until closed; --headless runs 1 without a script)
    std::string scriptFile;
    std::string screenshotFile;
    std::optional<std::uint64_t> seed;
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good; never contains the auth token
    bool ok() const { return error.empty(); }
};

// Looks a variable up in the environment; nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// Reads the arguments after the program's name. `pageOrigin`: the page's own origin, in the
// browser.
ParsedOptions parseOptions(const std::vector<std::string>& args, const Environment& env,
                           const std::string& pageOrigin = {});
// The process's own environment.
std::optional<std::string> processEnvironment(const std::string& name);
// What --help prints.
std::string optionsHelp();

}  // namespace ilavi
