// The board over HTTP (cpp-httplib): the board's requests under /board/ (and at the root when
// no page is served), the page's files otherwise, CORS for cross-origin pages, and HTTPS
// when a certificate is given.
#pragma once

#include "server/Board.h"
#include "server/BoardOptions.h"

#include <functional>
#include <string>

namespace ilavi::board {

inline constexpr std::size_t kMaxBody = 4096;

// Listens as `options` say and serves until SIGINT or SIGTERM; `listening` is told the port
// once connections are taken. Returns the process's exit status; `error` says why it failed.
int serveBoard(Board& board, const BoardOptions& options, const std::function<void(int port)>& listening,
               std::string& error);

}  // namespace ilavi::board
