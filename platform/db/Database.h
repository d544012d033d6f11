// The realtime JSON database client: one tree of keyed JSON nodes, read and written through
// references. Database is the backend's interface; openDatabase picks the hosted service
// (rest/) or the embedded one (local/) from the settings.
#pragma once

#include "platform/db/DatabaseReference.h"
#include "platform/db/DbSettings.h"
#include "platform/db/DbTask.h"
#include "platform/db/PushKey.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace ilavi {

class MainThreadQueue;

class Database {
public:
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    // A backend stops its workers before its destructor returns; results that had not
    // reached the main thread by then are dropped, and references and tasks left over
    // fail safely.
    virtual ~Database();

    DatabaseReference rootReference();
    DatabaseReference getReference(std::string_view path);

    // A new push key, in creation order.
    std::string makePushKey() { return pushKeys_.next(); }

    // What references ask of the backend, on the main thread, with the path and the value
    // already checked; the backend finishes `task` through DbTask::deliver or deliverFault.
    virtual void write(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task) = 0;
    virtual void read(const DbPath& path, const DbQuery& query, std::shared_ptr<DbTask> task) = 0;
    // A write whose task finishes only once the service has taken it, or is refused when the
    // service said no for good (DbTask::isRefused); one the run ends before stays unfinished.
    // A backend that holds the data itself finishes it as write() does.
    virtual void writeConfirmed(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task) {
        write(path, std::move(value), std::move(task));
    }

    // The secret of the player's device, which a board (DbSettings::board) binds to the
    // player's key at its first write; a board sends no write until it has one. Other backends
    // have no use for it. Main thread.
    virtual void setWriteSecret(const std::string& /*secret*/) {}

    // Whether the backend holds the tree itself, on this device (the embedded database): what
    // it took goes with its file when that is lost or moved aside, so a writer that noted it
    // as taken writes it again at start. A service's tree outlives the device's files.
    virtual bool holdsTheTree() const { return false; }

    // Empty, or a short Turkish sentence for the player when a store of the backend could not be
    // read and was moved aside (kept, not deleted) for a fresh one. Any thread; a backend that
    // opens its store on a worker says so once it has.
    virtual std::string storeNotice() const { return {}; }

    const std::shared_ptr<db::DbChannel>& channel() const { return channel_; }

protected:
    explicit Database(MainThreadQueue& queue);
    // The first step of a backend's destructor, before it stops its workers.
    void closeChannel() { channel_->close(); }

private:
    std::shared_ptr<db::DbChannel> channel_;
    db::PushKeyGenerator pushKeys_;
};

// The embedded database when settings.databaseUrl is empty, otherwise the hosted one.
std::unique_ptr<Database> openDatabase(const DbSettings& settings, MainThreadQueue& queue);

}  // namespace ilavi
