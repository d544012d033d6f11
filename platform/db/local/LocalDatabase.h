// The embedded database: the tree in a SQLite file in the data folder
// ("leaderboard.sqlite"), with requests served in order on a worker thread.
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Worker.h"

#include <atomic>
#include <memory>
#include <string>

namespace ilavi::db {

class NodeStore;

class LocalDatabase final : public Database {
public:
    LocalDatabase(const DbSettings& settings, MainThreadQueue& queue);
    // Writes already asked for are still made; results no longer reach the main thread.
    ~LocalDatabase() override;

    void write(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task) override;
    void read(const DbPath& path, const DbQuery& query, std::shared_ptr<DbTask> task) override;
    bool holdsTheTree() const override { return true; }
    std::string storeNotice() const override;

private:
    // Runs on the worker; a store that could not be opened makes every request fault.
    void withStore(std::shared_ptr<DbTask> task, std::function<void(NodeStore&, DbTask&)> job);

    std::unique_ptr<NodeStore> store_;  // used on the worker only
    std::string openError_;
    // How the store opened, set on the worker.
    enum class Opened { notYet, asItWas, movedAside, failed };
    std::atomic<Opened> opened_{Opened::notYet};
    Worker worker_;
};

}  // namespace ilavi::db
