// ilavi-board: the leaderboard service a host runs for the game's players, and optionally
// the page's own web server on the same origin.
#include "server/Addresses.h"
#include "server/Board.h"
#include "server/BoardOptions.h"
#include "server/HttpFront.h"
#include "server/Store.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    using namespace ilavi::board;
    std::string error;
    auto options = parseBoardOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "ilavi-board: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(boardUsage(), stdout);
        return 0;
    }
    std::unique_ptr<Store> store;
    try {
        store = openStore(options->store, options->dataDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ilavi-board: %s\n", e.what());
        return 1;
    }
    Board board(*store, options->writesPerMinute);
    const bool tls = options->tlsCert.has_value();
    const int status = serveBoard(
        board, *options,
        [&](int port) {
            for (const auto& url : reachableUrls(options->host, port, tls)) {
                std::printf("serving %s\n", url.c_str());
                if (options->web) std::printf("  the board: %sboard/\n", url.c_str());
            }
            std::fflush(stdout);
        },
        error);
    if (status != 0) std::fprintf(stderr, "ilavi-board: %s\n", error.c_str());
    return status;
}
