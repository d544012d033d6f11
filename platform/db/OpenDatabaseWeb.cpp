// The browser's leaderboard: the embedded one, in the page's persistent storage. The hosted
// service's client speaks through libcurl and threads, which a page has not; until its
// browser form exists, a configured address is said on the console and the embedded one used.
#include <cstdio>

#include "platform/db/Database.h"
#include "platform/db/local/LocalDatabase.h"

namespace ilavi {

std::unique_ptr<Database> openDatabase(const DbSettings& settings, MainThreadQueue& queue) {
    if (!settings.databaseUrl.empty())
        std::fprintf(stderr, "ilavi: the hosted leaderboard is not yet reachable from the browser; "
                             "the embedded one is used\n");
    return std::make_unique<db::LocalDatabase>(settings, queue);
}

}  // namespace ilavi
