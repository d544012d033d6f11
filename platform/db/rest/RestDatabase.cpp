#include "platform/db/rest/RestDatabase.h"

#include "platform/db/rest/Outbox.h"
#include "platform/db/rest/Reply.h"
#include "platform/db/rest/RestUrl.h"

#include <algorithm>
#include <cstdio>

namespace ilavi::db {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

bool accepted(const HttpResponse& response) {
    return response.error.empty() && response.status >= 200 && response.status < 300;
}

}  // namespace

RestDatabase::RestDatabase(const DbSettings& settings, MainThreadQueue& queue)
    : Database(queue), settings_(settings), urlError_(databaseUrlError(settings.databaseUrl)) {
    if (!urlError_.empty()) return;
    try {
        outbox_ = std::make_unique<Outbox>(settings_.dataDir / "outbox.sqlite");
    } catch (const SqliteError& e) {
        outboxError_ = std::string("outbox: ") + e.what();
        return;
    }
    delivery_ = std::thread([this] { deliverLoop(); });
}

RestDatabase::~RestDatabase() {
    closeChannel();
    {
        std::lock_guard lock(deliveryMutex_);
        stopping_ = true;
    }
    deliveryWake_.notify_all();
    readClient_.cancel();
    sendClient_.cancel();
    reader_.stop(false);
    disk_.stop(true);  // writes already handed over still reach the outbox
    if (delivery_.joinable()) delivery_.join();
}

std::string RestDatabase::url(const DbPath& path) const { return nodeUrl(settings_.databaseUrl, path); }

std::string RestDatabase::withoutSecret(std::string text) const {
    for (const std::string& secret : {settings_.authToken, percentEncode(settings_.authToken)}) {
        if (secret.empty()) continue;
        for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), "***");
        }
    }
    return text;
}

std::size_t RestDatabase::queuedWrites() const {
    try {
        return outbox_ ? outbox_->size() : 0;
    } catch (const SqliteError&) {
        return 0;
    }
}

std::string RestDatabase::movedAsideOutbox() const {
    return outbox_ && outbox_->movedAside() ? outbox_->movedAside()->string() : std::string();
}

void RestDatabase::write(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task) {
    if (!urlError_.empty() || !outbox_) {
        task->deliverFault(urlError_.empty() ? outboxError_ : urlError_);
        return;
    }
    disk_.post([this, path, body = value.dump(), task = std::move(task)] {
        try {
            outbox_->put(path, body);
        } catch (const SqliteError& e) {
            task->deliverFault(std::string("outbox: ") + e.what());
            return;
        }
        task->deliver(DataSnapshot(path.empty() ? "" : path.back(), nullptr));
        {
            std::lock_guard lock(deliveryMutex_);
            newWrite_ = true;
        }
        deliveryWake_.notify_all();
    });
}

void RestDatabase::read(const DbPath& path, const DbQuery& query, std::shared_ptr<DbTask> task) {
    if (!urlError_.empty()) {
        task->deliverFault(urlError_);
        return;
    }
    QueryParams params;
    if (query.orderByChild) params.emplace_back("orderBy", json(*query.orderByChild).dump());
    if (query.limitToFirst) params.emplace_back("limitToFirst", std::to_string(*query.limitToFirst));
    if (!settings_.authToken.empty()) params.emplace_back("auth", settings_.authToken);
    HttpRequest request;
    request.url = withQuery(url(path), params);
    request.connectTimeout = settings_.connectTimeout;
    request.totalTimeout = settings_.requestTimeout;
    request.maxReplyBytes = settings_.maxReplyBytes;
    reader_.post([this, request = std::move(request), key = path.empty() ? "" : path.back(), query,
                  task = std::move(task)] {
        const HttpResponse response = readClient_.perform(request);
        if (!response.error.empty()) {
            task->deliverFault(withoutSecret(response.error));
        } else if (!accepted(response)) {
            task->deliverFault(statusError(response.status, response.body,
                                           [this](std::string t) { return withoutSecret(std::move(t)); }));
        } else if (auto reply = parseReadReply(response.body, key, query); reply.ok) {
            task->deliver(std::move(reply.snapshot));
        } else {
            task->deliverFault(reply.error);
        }
    });
}

void RestDatabase::deliverLoop() {
    while (!stopping_) {
        std::vector<Outbox::Entry> entries;
        try {
            entries = outbox_->pending();
        } catch (const SqliteError&) {
            entries.clear();
        }
        std::erase_if(retries_, [&](const auto& retry) {
            return std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.id == retry.first; });
        });

        // Oldest first; a write waits while an older one to an overlapping path is unsent, so
        // the service sees overlapping writes in the order they were made.
        const auto now = Clock::now();
        const Outbox::Entry* next = nullptr;
        std::optional<Clock::time_point> wakeAt;
        for (std::size_t i = 0; i < entries.size() && !next; ++i) {
            const auto& entry = entries[i];
            const bool blocked = std::any_of(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(i),
                                             [&](const auto& older) { return pathsOverlap(older.path, entry.path); });
            if (blocked) continue;
            const auto retry = retries_.find(entry.id);
            if (retry != retries_.end() && retry->second.notBefore > now) {
                wakeAt = std::min(wakeAt.value_or(retry->second.notBefore), retry->second.notBefore);
                continue;
            }
            next = &entry;
        }

        if (!next) {
            std::unique_lock lock(deliveryMutex_);
            const auto woken = [&] { return stopping_ || newWrite_; };
            if (wakeAt) {
                deliveryWake_.wait_until(lock, *wakeAt, woken);
            } else {
                deliveryWake_.wait(lock, woken);
            }
            newWrite_ = false;
            continue;
        }

        QueryParams params{{"print", "silent"}};
        if (!settings_.authToken.empty()) params.emplace_back("auth", settings_.authToken);
        HttpRequest request;
        request.method = "PUT";
        request.url = withQuery(url(next->path), params);
        request.body = next->body;
        request.connectTimeout = settings_.connectTimeout;
        request.totalTimeout = settings_.requestTimeout;
        request.maxReplyBytes = settings_.maxReplyBytes;
        const HttpResponse response = sendClient_.perform(request);
        if (stopping_) break;

        try {
            if (accepted(response)) {
                outbox_->remove(next->id);
            } else if (response.error.empty() && response.status == 400) {
                // The service will never take this body: keeping it would only resend it forever.
                std::fprintf(stderr, "leaderboard: a write to %s was refused and dropped (%s)\n",
                             pathText(next->path).c_str(),
                             statusError(400, response.body, [this](std::string t) { return withoutSecret(std::move(t)); })
                                 .c_str());
                outbox_->remove(next->id);
            } else {
                Retry& retry = retries_[next->id];
                const int doublings = std::min(retry.attempts++, 20);
                const auto pause = std::min<std::chrono::milliseconds>(settings_.retryMax, settings_.retryFirst * (1LL << doublings));
                retry.notBefore = Clock::now() + pause;
            }
        } catch (const SqliteError&) {
            // The outbox keeps the entry; it is sent again, which a PUT allows.
        }
    }
}

}  // namespace ilavi::db
