#include "platform/db/rest/RestDatabase.h"

#include "platform/db/rest/Outbox.h"
#include "platform/db/rest/Reply.h"
#include "platform/db/rest/RestUrl.h"

#include <cstdio>
#include <optional>

namespace ilavi::db {

RestDatabase::RestDatabase(const DbSettings& settings, MainThreadQueue& queue)
    : Database(queue),
      settings_(settings),
      // Only a board may be the page's own plain-http origin.
      urlError_(databaseUrlError(settings.databaseUrl, settings.board ? settings.pageOrigin : std::string())) {
    if (!urlError_.empty()) return;
    try {
        outbox_ = std::make_unique<Outbox>(settings_.dataDir / "outbox.sqlite");
    } catch (const SqliteError& e) {
        // A file that cannot be had at all (a folder in its place, a full or read-only disk):
        // this run's writes wait in memory instead. They are still sent; one a kill takes is
        // not "uploaded" on the device, which hands it over again at the next start.
        std::fprintf(stderr, "leaderboard: no outbox file (%s); this run's writes wait in memory\n", e.what());
        try {
            outbox_ = std::make_unique<Outbox>(":memory:");
            outboxInMemory_ = true;
        } catch (const SqliteError& inMemory) {
            outboxError_ = std::string("outbox: ") + inMemory.what();
            return;
        }
    }
    // The refusals an earlier run met under this configuration stand: before any write is
    // handed over, so that the same text again is answered as the service answered it then.
    disk_.post([this] {
        std::vector<Outbox::Entry> pending;
        try {
            pending = outbox_->pending();
        } catch (const SqliteError&) {
            return;
        }
        std::lock_guard lock(mutex_);
        for (const Outbox::Entry& e : pending)
            if (plan_.refusedHere(e)) refusals_[e.id] = {e.path, e.body, e.refusal->status, e.refusal->reason};
    });
    startDelivery();
}

RestDatabase::~RestDatabase() {
    closeChannel();
    readClient_.cancel();
    sendClient_.cancel();
    stopDelivery();
    reader_.stop(false);
    disk_.stop(true);  // writes already handed over still reach the outbox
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

std::string RestDatabase::storeNotice() const {
    // The player's results are kept on the device as well, and go out again from there.
    if (!outboxError_.empty())
        return "Sonuçlarınız bu oturumda liderlik tablosuna gönderilemiyor (gönderim dosyası açılamadı); cihazda saklı kalıyorlar.";
    if (outboxInMemory_)
        return "Gönderilmeyi bekleyen sonuçların dosyası açılamadı; bu oturumun sonuçları yine de gönderiliyor ve cihazda saklı kalıyor.";
    // Asked every frame: the moved file's name is not built to learn there is one.
    if (outbox_ && outbox_->movedAside() && !outbox_->movedAside()->empty())
        return "Gönderilmeyi bekleyen sonuçların dosyası okunamadı; bir kopyası saklandı, sonuçlarınız yeniden gönderilecek.";
    return {};
}

void RestDatabase::write(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task) {
    queue(path, std::move(value), std::move(task), false);
}

void RestDatabase::writeConfirmed(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task) {
    queue(path, std::move(value), std::move(task), true);
}

void RestDatabase::queue(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task, bool confirmed) {
    if (!urlError_.empty() || !outbox_) {
        task->deliverFault(urlError_.empty() ? outboxError_ : urlError_);
        return;
    }
    disk_.post([this, path, body = value.dump(), task = std::move(task), confirmed] {
        if (confirmed) {
            // Waiting before the outbox has it, so that no answer can come in between. A
            // confirmed write of another text to the path waits no more: it is replaced.
            std::lock_guard lock(mutex_);
            auto& waiting = awaiting_[path];
            for (const Awaiting& older : waiting)
                if (older.body != body) older.task->deliverFault("replaced by a newer write");
            std::erase_if(waiting, [&](const Awaiting& older) { return older.body != body; });
            waiting.push_back({body, task});
        }
        const auto waitNoMore = [&] {
            std::lock_guard lock(mutex_);
            std::erase_if(awaiting_[path], [&](const Awaiting& a) { return a.task == task; });
            if (awaiting_[path].empty()) awaiting_.erase(path);
        };
        Outbox::Put put;
        try {
            put = outbox_->put(path, body);
        } catch (const SqliteError& e) {
            if (confirmed) waitNoMore();
            task->deliverFault(std::string("outbox: ") + e.what());
            return;
        }
        if (put == Outbox::Put::Done) {
            if (confirmed) waitNoMore();  // the service took this very text before
            task->deliver(DataSnapshot(path.empty() ? "" : path.back(), nullptr));
            return;
        }
        if (!confirmed) task->deliver(DataSnapshot(path.empty() ? "" : path.back(), nullptr));
        if (confirmed && put == Outbox::Put::Waiting) {
            // The very text the service refused earlier in this run: it is not sent again, and
            // the answer stands.
            std::optional<Refusal> refused;
            {
                std::lock_guard lock(mutex_);
                for (const auto& [id, r] : refusals_)
                    if (r.path == path && r.body == body) refused = r;
            }
            if (refused) {
                waitNoMore();
                task->deliverRefusal(refused->status, refused->reason);
                return;
            }
        }
        wakeDelivery();
    });
}

void RestDatabase::setWriteSecret(const std::string& secret) {
    {
        std::lock_guard lock(mutex_);
        if (secret_ == secret) return;
        secret_ = secret;
    }
    if (delivery_) wakeDelivery();
}

std::string RestDatabase::writeSecret() const {
    std::lock_guard lock(mutex_);
    return secret_;
}

bool RestDatabase::mayDeliver() const { return !settings_.board || !writeSecret().empty(); }

void RestDatabase::settle(const Outbox::Entry& entry, const HttpResponse& response, const std::string& secret) {
    const DeliveryPlan::Outcome outcome = plan_.sent(*outbox_, entry, response, DeliveryClock::now(), secret);
    if (outcome == DeliveryPlan::Outcome::Later) return;
    const std::string reason = statusError(response.status, response.body, [&](std::string t) {
        return withoutSecret(withoutSecret(std::move(t), settings_.authToken), secret);
    });
    std::vector<Awaiting> answered;
    {
        std::lock_guard lock(mutex_);
        if (outcome == DeliveryPlan::Outcome::Refused)
            refusals_[entry.id] = {entry.path, entry.body, response.status, reason};
        const auto at = awaiting_.find(entry.path);
        if (at == awaiting_.end()) return;
        auto& waiting = at->second;
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (it->body == entry.body) {
                answered.push_back(std::move(*it));
                it = waiting.erase(it);
            } else {
                ++it;
            }
        }
        if (waiting.empty()) awaiting_.erase(at);
    }
    for (const Awaiting& a : answered) {
        if (outcome == DeliveryPlan::Outcome::Taken) {
            a.task->deliver(DataSnapshot(entry.path.empty() ? "" : entry.path.back(), nullptr));
        } else {
            a.task->deliverRefusal(response.status, reason);
        }
    }
}

void RestDatabase::read(const DbPath& path, const DbQuery& query, std::shared_ptr<DbTask> task) {
    if (!urlError_.empty()) {
        task->deliverFault(urlError_);
        return;
    }
    HttpRequest request = readRequest(settings_, path, query);
    request.abandoned = [task = std::weak_ptr<DbTask>(task)] {
        const auto held = task.lock();
        return !held || held->isCancelled();
    };
    auto send = [this, request = std::move(request), path, query, task = std::move(task)] {
        // Reads wait in line: one nobody wants any more is not sent.
        if (task->isCancelled()) {
            task->deliverFault("cancelled");
            return;
        }
        // The writes still on their way as the read leaves: the answer may be older than any of
        // them (the service answers the read before it has stored a write sent with it, and the
        // write is taken and gone from the outbox by the time the answer arrives), so these are
        // what is laid over it.
        std::vector<Outbox::Entry> pending;
        try {
            if (outbox_) pending = outbox_->pending();
        } catch (const SqliteError&) {
            pending.clear();  // the service's answer alone, then
        }
        readClient_.start(request, [this, path, query, task, pending = std::move(pending)](HttpResponse response) mutable {
            if (!response.error.empty()) pending.clear();
            {
                // A write the service refused will not be there: the read shows what it holds.
                std::lock_guard lock(mutex_);
                std::erase_if(pending, [&](const Outbox::Entry& e) { return refusals_.count(e.id) != 0; });
            }
            finishRead(response, path, query, settings_.authToken, pending, *task);
        });
    };
    // A read goes out only once every write handed over before it is in the outbox, so that
    // the player's own new record is laid over the answer even when the disk is slower than
    // the service.
    if (!outbox_) {
        reader_.post(std::move(send));
        return;
    }
    disk_.post([this, send = std::move(send)]() mutable { reader_.post(std::move(send)); });
}

}  // namespace ilavi::db
