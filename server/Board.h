// The board's protocol: the part of the hosted database's REST protocol the leaderboard uses
// (a category's fastest records or its highest scores, a record's read, PUT, PATCH and
// DELETE of a player's own record), with its status codes and error bodies, over a Store.
// It knows nothing of HTTP's wire form: the front hands it a request and sends back its reply.
#pragma once

#include "server/RateLimiter.h"
#include "server/Store.h"

#include <map>
#include <optional>
#include <string>

namespace ilavi::board {

struct BoardRequest {
    std::string method;  // GET, PUT, PATCH, DELETE, POST
    std::string path;    // as sent, still percent-encoded, below the board's prefix: "/a/b.json"
    std::multimap<std::string, std::string> params;  // the query, decoded
    std::optional<std::string> secret;               // the X-Ilavi-Secret header
    std::string client;                              // the caller's address
    std::string body;
};

struct BoardReply {
    int status = 200;
    std::string body;    // JSON, or empty for 204
    int retryAfter = 0;  // seconds, for 429
};

inline constexpr int kMaxLimit = 100;

class Board {
public:
    // `writesPerMinute` for each player key and each client address; 0: no limit.
    Board(Store& store, int writesPerMinute);

    BoardReply handle(const BoardRequest& request);

private:
    BoardReply read(const std::vector<std::string>& keys, const BoardRequest& request);
    BoardReply write(const std::vector<std::string>& keys, const BoardRequest& request);

    Store& store_;
    RateLimiter byClient_;
    RateLimiter byKey_;
};

// {"error":"<text>"}
std::string errorBody(std::string_view text);

}  // namespace ilavi::board
