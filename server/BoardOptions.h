// The board's command line: where it listens, which store, the page's folder, TLS, limits.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ilavi::board {

struct BoardOptions {
    std::string host = "127.0.0.1";
    int port = 8090;  // 0: any free port
    // "sqlite:PATH", "sqlite:" (the data folder's board.sqlite) or "postgresql://...";
    // --store, else ILAVI_BOARD_STORE, else "sqlite:".
    std::string store = "sqlite:";
    std::filesystem::path dataDir;             // --data-dir, else the game's own data folder
    std::optional<std::filesystem::path> web;  // the page's folder; the board then answers under /board/
    std::optional<std::filesystem::path> tlsCert, tlsKey;
    int writesPerMinute = 20;  // per player key and per client address; 0: no limit
    // Behind a reverse proxy or a load balancer every request comes from its address: the
    // header it puts the caller's address in (X-Forwarded-For, X-Real-IP), whose last entry
    // is then the client address. Empty: the connection's own address.
    std::string clientAddressHeader;
    int threads = 64;
    bool help = false;
};

// The options from `argv`, or nullopt with `error` saying what is wrong.
std::optional<BoardOptions> parseBoardOptions(int argc, const char* const* argv, std::string& error);

// What --help prints.
const char* boardUsage();

// The game's data folder, as SDL finds it on Linux: $XDG_DATA_HOME/ilavi/ilavi, else
// $HOME/.local/share/ilavi/ilavi.
std::filesystem::path defaultDataDir();

}  // namespace ilavi::board
