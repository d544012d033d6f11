// How the database client is set up: which backend, where its files live, its time limits.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace ilavi {

struct DbSettings {
    // The hosted database (https://...); empty selects the embedded database in `dataDir`.
    std::string databaseUrl;
    // A credential for the hosted database. A secret: it goes into requests and nowhere else.
    std::string authToken;
    // The address names our own board (ilavi-board), not the hosted database: it binds each
    // player key to the secret of the device that wrote it first (Database::setWriteSecret),
    // and takes no token.
    bool board = false;
    // The browser only: the page's own origin ("http://192.168.1.5:8090"). A board there may be
    // plain http, since the page itself came that way.
    std::string pageOrigin;
    // The player's data folder: the embedded database and the outbox of unsent writes.
    std::filesystem::path dataDir;

    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds requestTimeout{15000};  // a whole request, reply included
    std::size_t maxReplyBytes = 4u << 20;

    // An unsent write is tried again after retryFirst, then twice as long each time, up to retryMax.
    std::chrono::milliseconds retryFirst{1000};
    std::chrono::milliseconds retryMax{60000};

    // Embedded database: the child names whose ordered queries use an index (the leaderboard's
    // "time" and "score"); ordering by any other child reads the node's children and sorts them.
    std::vector<std::string> indexOn{"time", "score"};
};

}  // namespace ilavi
