// The hosted client's rules, shared by the desktop's threads and the browser's callbacks: the
// requests it makes, what a reply means for a read's task and for a queued write, and which
// queued write goes next and when.
#pragma once

#include "platform/db/DatabaseReference.h"
#include "platform/db/DbSettings.h"
#include "platform/db/DbTask.h"
#include "platform/db/rest/HttpClient.h"
#include "platform/db/rest/Outbox.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ilavi::db {

using DeliveryClock = std::chrono::steady_clock;

// `text` with every copy of the token (as it is, and percent-encoded) replaced by "***".
std::string withoutSecret(std::string text, const std::string& token);

// A short mark of the service a write goes to (its address, our board or the hosted database,
// and the token): equal for the same configuration, different (all but surely) for another.
// Kept beside a refused write; too short to tell the token back from it.
std::string configurationMark(const DbSettings& settings);

HttpRequest readRequest(const DbSettings& settings, const DbPath& path, const DbQuery& query);
// `secret` goes with it only to a board (settings.board).
HttpRequest writeRequest(const DbSettings& settings, const Outbox::Entry& entry, const std::string& secret);

// Finishes a read of `path` from the service's reply: the snapshot, with the writes still in
// the outbox laid over it (a read follows the player's own writes), or a short reason without
// the token in it.
void finishRead(const HttpResponse& response, const DbPath& path, const DbQuery& query, const std::string& token,
                const std::vector<Outbox::Entry>& pending, DbTask& task);

// The queued writes' order and pauses. Oldest first; a write waits while an older one to an
// overlapping path is unsent (unless the service refused that one), so the service sees
// overlapping writes in the order they were made; a write that failed waits, longer after
// each failure and at least as long as the service asked, before it is tried again. A write
// the service refused under this configuration, in this run or an earlier one, is not sent
// again; one refused under another is tried once more.
class DeliveryPlan {
public:
    explicit DeliveryPlan(const DbSettings& settings) : settings_(settings), configuration_(configurationMark(settings)) {}

    struct Next {
        std::optional<Outbox::Entry> entry;                // the write to send now
        std::optional<DeliveryClock::time_point> wakeAt;  // else: when one may be due
    };
    Next next(const std::vector<Outbox::Entry>& pending, DeliveryClock::time_point now);

    enum class Outcome { Taken, Refused, Later };
    // Takes the reply to `entry`'s request: drops it from the outbox when the service took it
    // (Taken); keeps it, with the refusal and this configuration's mark, when the service
    // refused it for good (Refused); else sets its next try, no sooner than the reply's
    // Retry-After (Later). A write the outbox cannot drop waits as after a failed send.
    // `secret`, the one the write went with, is kept out of what is logged.
    Outcome sent(Outbox& outbox, const Outbox::Entry& entry, const HttpResponse& response,
                 DeliveryClock::time_point now, const std::string& secret = {});

    // Whether the entry stands refused by the service under this configuration (any thread).
    bool refusedHere(const Outbox::Entry& entry) const {
        return entry.refusal && entry.refusal->configuration == configuration_;
    }

private:
    struct Retry {
        int attempts = 0;
        DeliveryClock::time_point notBefore;
        bool refused = false;  // by the service: not sent again, and it holds back no later write
    };
    void later(std::int64_t id, DeliveryClock::time_point now, std::chrono::seconds asked);
    bool refused(const Outbox::Entry& entry) const;

    const DbSettings& settings_;
    const std::string configuration_;
    std::map<std::int64_t, Retry> retries_;
    bool toldRemoveFailed_ = false;
};

}  // namespace ilavi::db
