// Turns the service's replies into snapshots and short failure reasons.
#pragma once

#include "platform/db/DataSnapshot.h"
#include "platform/db/DatabaseReference.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ilavi::db {

struct ReadReply {
    bool ok = false;
    std::string error;  // why it is not usable, when !ok
    DataSnapshot snapshot;
};

// A write of the player's own not yet delivered, at `path` below the node read (empty: the
// node itself); a null value removes.
struct QueuedWrite {
    DbPath path;
    nlohmann::json value;
};

// Parses the body of a read. The queued writes, oldest first, are laid over it: a read shows
// what the service will hold once they arrive. For an ordered query the children are then
// ordered again here by the ordered child (the service's member order means nothing) and cut
// to the limit, at the start of the order or at its end. Any well-formed JSON is a result, whatever its shape; only unreadable text fails.
ReadReply parseReadReply(std::string_view body, std::string key, const DbQuery& query,
                         const std::vector<QueuedWrite>& queued = {});

// "HTTP 401: Permission denied": the status with the service's {"error": ...} text, or the
// start of a body of another shape, kept short and printable. `mask` takes the secrets out
// of the whole text before it is cut, so that a cut can never leave most of one behind.
std::string statusError(long status, std::string_view body, const std::function<std::string(std::string)>& mask);

}  // namespace ilavi::db
