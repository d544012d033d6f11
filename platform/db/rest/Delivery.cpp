/*
 * Turns reads and queued writes into HTTP requests and decides what their replies mean. A read
 * goes through readRequest() and finishRead(), which hands the pending writes to the reply's
 * parser along with the body. For writes, DeliveryPlan::next() picks an entry, writeRequest()
 * builds its request and sent() removes it from the outbox or sets a pause. The plan's retry
 * table, keyed by entry id, links one sent() to the following next().
 */
#include "platform/db/rest/Delivery.h"

#include "platform/db/rest/Reply.h"
#include "platform/db/rest/RestUrl.h"

#include <algorithm>
#include <cstdio>

namespace ilavi::db {

namespace {

bool accepted(const HttpResponse& response) {
    return response.error.empty() && response.status >= 200 && response.status < 300;
}

// The token travels beside the URL, not in it; HttpClient::perform() adds it as a parameter.
HttpRequest request(const DbSettings& settings, const DbPath& path, QueryParams params) {
    HttpRequest r;
    r.url = withQuery(nodeUrl(settings.databaseUrl, path), params);
    r.authToken = settings.authToken;
    r.connectTimeout = settings.connectTimeout;
    r.totalTimeout = settings.requestTimeout;
    r.maxReplyBytes = settings.maxReplyBytes;
    return r;
}

}  // namespace

std::string withoutSecret(std::string text, const std::string& token) {
    for (const std::string& secret : {token, percentEncode(token)}) {
        // An empty string is found at every position, so without this check the loop below would
        // not end.
        if (secret.empty()) continue;
        for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), "***");
        }
    }
    return text;
}

HttpRequest readRequest(const DbSettings& settings, const DbPath& path, const DbQuery& query) {
    QueryParams params;
    // dump() puts the name in JSON quotes: score is sent as "score", quotes included.
    if (query.orderByChild) params.emplace_back("orderBy", nlohmann::json(*query.orderByChild).dump());
    if (query.limitToFirst) params.emplace_back("limitToFirst", std::to_string(*query.limitToFirst));
    return request(settings, path, std::move(params));
}

HttpRequest writeRequest(const DbSettings& settings, const Outbox::Entry& entry) {
    HttpRequest r = request(settings, entry.path, {{"print", "silent"}});
    r.method = "PUT";
    r.body = entry.body;
    return r;
}

namespace {

// The pending writes that touch the node at `path`, as seen from it.
std::vector<QueuedWrite> queuedAt(const DbPath& path, const std::vector<Outbox::Entry>& pending) {
    std::vector<QueuedWrite> queued;
    for (const auto& entry : pending) {
        if (!pathsOverlap(entry.path, path)) continue;
        nlohmann::json value = nlohmann::json::parse(entry.body, nullptr, false);
        if (value.is_discarded()) continue;
        // Reading a/b, a pending write of 1 to a/b/c is kept as 1 at the relative path c. A write
        // to exactly a/b gets an empty relative path.
        if (entry.path.size() >= path.size()) {
            queued.push_back({DbPath(entry.path.begin() + static_cast<std::ptrdiff_t>(path.size()), entry.path.end()),
                              std::move(value)});
            continue;
        }
        // A write above the node replaces it with its part of the value.
        for (std::size_t i = entry.path.size(); i < path.size() && !value.is_null(); ++i)
            value = value.is_object() && value.contains(path[i]) ? nlohmann::json(value[path[i]]) : nlohmann::json();
        // Reading a/b, a pending write of {"b":{"c":1}} to a ends here as {"c":1}. If it had no b
        // the value is null, as that write removes a/b.
        queued.push_back({{}, std::move(value)});
    }
    return queued;
}

}  // namespace

void finishRead(const HttpResponse& response, const DbPath& path, const DbQuery& query, const std::string& token,
                const std::vector<Outbox::Entry>& pending, DbTask& task) {
    const std::string key = path.empty() ? "" : path.back();
    if (!response.error.empty()) {
        task.deliverFault(withoutSecret(response.error, token));
    } else if (!accepted(response)) {
        task.deliverFault(statusError(response.status, response.body, [&](std::string t) { return withoutSecret(std::move(t), token); }));
    } else if (auto reply = parseReadReply(response.body, key, query, queuedAt(path, pending)); reply.ok) {
        task.deliver(std::move(reply.snapshot));
    } else {
        task.deliverFault(reply.error);
    }
}

DeliveryPlan::Next DeliveryPlan::next(const std::vector<Outbox::Entry>& pending, DeliveryClock::time_point now) {
    // Entries no longer in the outbox lose their retry state, so the table does not outgrow the
    // queue.
    std::erase_if(retries_, [&](const auto& retry) {
        return std::none_of(pending.begin(), pending.end(), [&](const auto& e) { return e.id == retry.first; });
    });
    Next next;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const auto& entry = pending[i];
        // `pending` must run from oldest to newest. If a write to a/b is pausing, a younger one to
        // a/b/c waits behind it, while one to x may go ahead.
        const bool blocked = std::any_of(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i),
                                         [&](const auto& older) { return !refused(older.id) && pathsOverlap(older.path, entry.path); });
        if (blocked) continue;
        const auto retry = retries_.find(entry.id);
        if (retry != retries_.end() && retry->second.notBefore > now) {
            // The earliest pause wins. A blocked entry adds no time of its own, because the oldest
            // write in its chain of blockers is not blocked and supplies one.
            next.wakeAt = std::min(next.wakeAt.value_or(retry->second.notBefore), retry->second.notBefore);
            continue;
        }
        next.entry = entry;
        next.wakeAt.reset();
        break;
    }
    return next;
}

void DeliveryPlan::sent(Outbox& outbox, const Outbox::Entry& entry, const HttpResponse& response,
                        DeliveryClock::time_point now) {
    // Transport errors and other statuses, such as 500, leave the write in the outbox for another
    // try without marking it refused.
    bool drop = accepted(response);
    if (!drop && response.error.empty() && (response.status == 400 || response.status == 401 || response.status == 403)) {
        // Refused: a bad value (400) is never taken, a credential or rule that refuses (401,
        // 403) may yet change, so it has a few tries. A refused write no longer holds back the
        // writes after it.
        Retry& retry = retries_[entry.id];
        retry.refused = true;
        // later() counts the failures. If each reply is 401, the first four leave attempts at 4,
        // and the fifth meets 4 + 1 >= 5 and drops the write.
        drop = response.status == 400 || retry.attempts + 1 >= kRefusedTries;
        if (drop) {
            std::fprintf(stderr, "leaderboard: a write to %s was refused and dropped (%s)\n", pathText(entry.path).c_str(),
                         statusError(response.status, response.body,
                                     [this](std::string t) { return withoutSecret(std::move(t), settings_.authToken); })
                             .c_str());
        }
    }
    if (!drop) {
        later(entry.id, now);
        return;
    }
    try {
        outbox.remove(entry.id);
    } catch (const SqliteError& e) {
        // Sending it again at once would repeat a delivered write as fast as the network goes.
        if (!toldRemoveFailed_) {
            std::fprintf(stderr, "leaderboard: the outbox cannot drop a delivered write (%s); it is sent again later\n",
                         e.what());
            toldRemoveFailed_ = true;
        }
        later(entry.id, now);
    }
}

bool DeliveryPlan::refused(std::int64_t id) const {
    const auto retry = retries_.find(id);
    return retry != retries_.end() && retry->second.refused;
}

void DeliveryPlan::later(std::int64_t id, DeliveryClock::time_point now) {
    Retry& retry = retries_[id];
    // The first failure gives 0 doublings. With retryFirst at 1 s and retryMax at 60 s the pauses
    // are 1, 2, 4, 8, 16, 32 and then 60 s. The cap of 20 bounds the shift however many attempts
    // there are.
    const int doublings = std::min(retry.attempts++, 20);
    const auto pause = std::min<std::chrono::milliseconds>(settings_.retryMax, settings_.retryFirst * (1LL << doublings));
    retry.notBefore = now + pause;
}

}  // namespace ilavi::db
