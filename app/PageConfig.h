// The page's config.json, read as the leaderboard settings a browser's game starts with: the
// options the desktop takes, or, when the file is wrong in any way, none (the leaderboard
// kept in the page) and a Turkish sentence for the player that names what is wrong.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ilavi {

struct PageConfig {
    // {"--database-url", U, "--database-auth", T} or {"--board-url", U}; empty without a service.
    std::vector<std::string> options;
    std::string notice;  // for the player, in Turkish; empty when the file is good or absent
    std::string logLine;  // the same for the console, in English; never the token or an address
};

// `text`: the file as the page fetched it (empty: no file). {"databaseUrl", "databaseAuth"} names
// the hosted database, {"boardUrl"} our own board, which may be plain http on `pageOrigin`.
PageConfig readPageConfig(std::string_view text, std::string_view pageOrigin);

}  // namespace ilavi
