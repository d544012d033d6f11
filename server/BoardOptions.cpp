/*
 * Turns the command line into a BoardOptions. parseBoardOptions starts from the struct's defaults,
 * lays the environment's store and the default data folder over them, then takes the arguments
 * from left to right, so a repeated option keeps its last value. The first mistake ends the parse
 * with nullopt and a message.
 */
#include "server/BoardOptions.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace ilavi::board {

namespace {

// Trailing text fails, as "80a" stops at the a, and so does an empty text. out may already have
// changed when this returns false: 70000 for the port is stored before the range test. The caller
// has to drop its options then, as parseBoardOptions does.
bool number(std::string_view text, int low, int high, int& out) {
    const char* end = text.data() + text.size();
    return std::from_chars(text.data(), end, out).ptr == end && !text.empty() && out >= low && out <= high;
}

}  // namespace

// The defaults in this text are written out by hand, so a change to one in BoardOptions has to be
// made here too.
const char* boardUsage() {
    return "ilavi-board: the İl Avı leaderboard service\n"
           "  --host ADDR              listen address (127.0.0.1; 0.0.0.0 for every network)\n"
           "  --port N                 port (8090; 0 picks a free one)\n"
           "  --store URL              sqlite:PATH, sqlite: (board.sqlite in the data folder) or\n"
           "                           postgresql://USER@HOST/DB (env ILAVI_BOARD_STORE)\n"
           "  --data-dir DIR           the data folder (the game's own by default)\n"
           "  --web DIR                also serve the page in DIR; the board is then under /board/\n"
           "  --tls-cert FILE --tls-key FILE   HTTPS with this certificate and key (PEM)\n"
           "  --writes-per-minute N    per player key and per client address (20; 0: no limit)\n"
           "  --threads N              connections served at once (64)\n"
           "  --client-address-header NAME   behind a proxy: the header holding the caller's address\n"
           "                           (X-Forwarded-For, X-Real-IP); its last entry is used\n";
}

std::filesystem::path defaultDataDir() {
    // A variable that is set but empty counts as unset. Without HOME as well, the folder is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "ilavi" / "ilavi";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "ilavi" / "ilavi";
}

// error must be empty on entry: the loop takes any text in it as a failure of the option just
// read.
std::optional<BoardOptions> parseBoardOptions(int argc, const char* const* argv, std::string& error) {
    BoardOptions o;
    if (const char* store = std::getenv("ILAVI_BOARD_STORE"); store && *store) o.store = store;
    o.dataDir = defaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Help takes no value, so it is handled before the check for one. Parsing goes on after
        // it, and a later mistake still fails.
        if (name == "--help" || name == "-h") {
            o.help = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value (see --help)";
            return std::nullopt;
        }
        // The value is taken as it stands, even when it begins with dashes, and the index moves
        // past it.
        const std::string value = argv[++i];
        if (name == "--host") {
            o.host = value;
        } else if (name == "--port") {
            if (!number(value, 0, 65535, o.port)) error = "--port takes a number from 0 to 65535";
        } else if (name == "--store") {
            o.store = value;
        } else if (name == "--data-dir") {
            o.dataDir = value;
        } else if (name == "--web") {
            o.web = value;
        } else if (name == "--tls-cert") {
            o.tlsCert = value;
        } else if (name == "--tls-key") {
            o.tlsKey = value;
        } else if (name == "--writes-per-minute") {
            if (!number(value, 0, 1000000, o.writesPerMinute)) error = "--writes-per-minute takes a whole number";
        } else if (name == "--client-address-header") {
            o.clientAddressHeader = value;
        } else if (name == "--threads") {
            if (!number(value, 1, 1024, o.threads)) error = "--threads takes a number from 1 to 1024";
        } else {
            error = "unknown option " + std::string(name) + " (see --help)";
        }
        if (!error.empty()) return std::nullopt;
    }
    // Compares presence only, not the paths. serveBoard reads the key whenever a certificate is
    // set, so one must not come without the other.
    if (o.tlsCert.has_value() != o.tlsKey.has_value()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    return o;
}

}  // namespace ilavi::board
