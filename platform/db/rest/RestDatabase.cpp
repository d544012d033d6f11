#include "platform/db/rest/RestDatabase.h"

#include "platform/db/rest/Outbox.h"
#include "platform/db/rest/RestUrl.h"

namespace ilavi::db {

RestDatabase::RestDatabase(const DbSettings& settings, MainThreadQueue& queue)
    : Database(queue), settings_(settings), urlError_(databaseUrlError(settings.databaseUrl)) {
    if (!urlError_.empty()) return;
    try {
        outbox_ = std::make_unique<Outbox>(settings_.dataDir / "outbox.sqlite");
    } catch (const SqliteError& e) {
        outboxError_ = std::string("outbox: ") + e.what();
        return;
    }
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
        wakeDelivery();
    });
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
        readClient_.start(request, [this, path, query, task](HttpResponse response) {
            std::vector<Outbox::Entry> pending;
            try {
                if (response.error.empty() && outbox_) pending = outbox_->pending();
            } catch (const SqliteError&) {
                pending.clear();  // the service's answer alone, then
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
