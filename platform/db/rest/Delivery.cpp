#include "platform/db/rest/Delivery.h"

#include "platform/db/rest/Reply.h"
#include "platform/db/rest/RestUrl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace ilavi::db {

namespace {

// What the service will refuse again however often it is asked: a bad record (400, 413), a key
// bound to another device (403), no credential (401), no such service (404).
bool isRefusal(long status) { return status == 400 || status == 401 || status == 403 || status == 404 || status == 413; }

bool accepted(const HttpResponse& response) {
    return response.error.empty() && response.status >= 200 && response.status < 300;
}

HttpRequest request(const DbSettings& settings, const DbPath& path, QueryParams params) {
    HttpRequest r;
    r.url = withQuery(nodeUrl(settings.databaseUrl, path), params);
    if (!settings.board) r.authToken = settings.authToken;
    r.connectTimeout = settings.connectTimeout;
    r.totalTimeout = settings.requestTimeout;
    r.maxReplyBytes = settings.maxReplyBytes;
    return r;
}

}  // namespace

std::string configurationMark(const DbSettings& settings) {
    // FNV-1a over the three, cut to 32 bits: a change of any is seen, and each mark stands for
    // billions of tokens.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto add = [&](std::string_view text) {
        for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
        hash = (hash ^ 0xffu) * 0x100000001b3ULL;  // a byte no UTF-8 text holds ends each part
    };
    add(settings.board ? "board" : "hosted");
    add(settings.databaseUrl);
    add(settings.authToken);
    char mark[9];
    std::snprintf(mark, sizeof mark, "%08x", static_cast<unsigned>((hash ^ (hash >> 32)) & 0xffffffffu));
    return mark;
}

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
    if (query.orderByChild) params.emplace_back("orderBy", nlohmann::json(*query.orderByChild).dump());
    if (query.limitToFirst) params.emplace_back("limitToFirst", std::to_string(*query.limitToFirst));
    if (query.limitToLast) params.emplace_back("limitToLast", std::to_string(*query.limitToLast));
    return request(settings, path, std::move(params));
}

HttpRequest writeRequest(const DbSettings& settings, const Outbox::Entry& entry, const std::string& secret) {
    HttpRequest r = request(settings, entry.path, {{"print", "silent"}});
    r.method = "PUT";
    r.body = entry.body;
    if (settings.board) r.boardSecret = secret;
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
        task.deliverRefusal(response.status, statusError(response.status, response.body,
                                                         [&](std::string t) { return withoutSecret(std::move(t), token); }));
    } else if (auto reply = parseReadReply(response.body, key, query, queuedAt(path, pending)); reply.ok) {
        task.deliver(std::move(reply.snapshot));
    } else {
        task.deliverRefusal(0, reply.error);  // the service answered, with nothing usable
    }
}

DeliveryPlan::Next DeliveryPlan::next(const std::vector<Outbox::Entry>& pending, DeliveryClock::time_point now) {
    std::erase_if(retries_, [&](const auto& retry) {
        return std::none_of(pending.begin(), pending.end(), [&](const auto& e) { return e.id == retry.first; });
    });
    Next next;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const auto& entry = pending[i];
        const bool blocked = std::any_of(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i),
                                         [&](const auto& older) { return !refused(older) && pathsOverlap(older.path, entry.path); });
        if (blocked) continue;
        if (refused(entry)) continue;  // kept, not sent again
        const auto retry = retries_.find(entry.id);
        if (retry != retries_.end() && retry->second.notBefore > now) {
            next.wakeAt = std::min(next.wakeAt.value_or(retry->second.notBefore), retry->second.notBefore);
            continue;
        }
        next.entry = entry;
        next.wakeAt.reset();
        break;
    }
    return next;
}

DeliveryPlan::Outcome DeliveryPlan::sent(Outbox& outbox, const Outbox::Entry& entry, const HttpResponse& response,
                                         DeliveryClock::time_point now, const std::string& secret) {
    if (response.error.empty() && isRefusal(response.status)) {
        // Sent again it would be refused again, so it stays in the outbox, holding back nothing,
        // until a newer write to its path replaces it or a run with another service or token
        // tries it once more.
        retries_[entry.id].refused = true;
        const std::string reason = statusError(response.status, response.body, [&](std::string t) {
            return withoutSecret(withoutSecret(std::move(t), settings_.authToken), secret);
        });
        try {
            outbox.refuse(entry.id, {response.status, reason, configuration_});
        } catch (const SqliteError&) {
            // Held for this run only: the next one tries it once more.
        }
        std::fprintf(stderr, "leaderboard: a write to %s was refused and is kept on this device (%s)\n",
                     pathText(entry.path).c_str(), reason.c_str());
        return Outcome::Refused;
    }
    if (!accepted(response)) {
        later(entry.id, now, std::chrono::seconds(response.retryAfter));
        return Outcome::Later;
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
        later(entry.id, now, {});
    }
    return Outcome::Taken;
}

bool DeliveryPlan::refused(const Outbox::Entry& entry) const {
    if (refusedHere(entry)) return true;
    const auto retry = retries_.find(entry.id);
    return retry != retries_.end() && retry->second.refused;
}

void DeliveryPlan::later(std::int64_t id, DeliveryClock::time_point now, std::chrono::seconds asked) {
    Retry& retry = retries_[id];
    const int doublings = std::min(retry.attempts++, 20);
    const auto pause = std::min<std::chrono::milliseconds>(settings_.retryMax, settings_.retryFirst * (1LL << doublings));
    // Never sooner than the service asked (Retry-After), whatever the backoff says.
    retry.notBefore = now + std::max<std::chrono::milliseconds>(pause, asked);
}

}  // namespace ilavi::db
