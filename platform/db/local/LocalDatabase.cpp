/*
 * Turns reads and writes of the tree into jobs for one worker, which alone touches the NodeStore.
 * The constructor posts the opening first, so by the time a request's job runs, the store is
 * either there or known to have failed. Results and SQLite errors go back through the request's
 * DbTask, while storeNotice() reads how the opening went from an atomic.
 */
#include "platform/db/local/LocalDatabase.h"

#include "platform/db/local/NodeStore.h"

namespace ilavi::db {

LocalDatabase::LocalDatabase(const DbSettings& settings, MainThreadQueue& queue) : Database(queue) {
    worker_.post([this, file = settings.dataDir / "leaderboard.sqlite", indexOn = settings.indexOn] {
        try {
            // If this throws, store_ stays null, which is what withStore() tests before each job.
            store_ = std::make_unique<NodeStore>(file, indexOn);
            opened_ = store_->movedAside() ? Opened::movedAside : Opened::asItWas;
        } catch (const SqliteError& e) {
            openError_ = std::string("local database: ") + e.what();
            opened_ = Opened::failed;
        }
    });
}

LocalDatabase::~LocalDatabase() {
    // Comes before the drain, so that jobs run by stop(true) still write but no longer report.
    closeChannel();
    worker_.stop(true);
}

std::string LocalDatabase::storeNotice() const {
    // Before the opening job has finished this gives an empty text, the same as for a normal
    // opening.
    switch (opened_.load()) {
    case Opened::movedAside:
        return "Bu cihazdaki liderlik tablosu okunamadı; bir kopyası saklandı, yenisi başlatıldı.";
    case Opened::failed:
        return "Bu cihazdaki liderlik tablosu açılamadı; rekorlarınız cihazda saklı kalıyor.";
    default:
        return {};
    }
}

void LocalDatabase::withStore(std::shared_ptr<DbTask> task, std::function<void(NodeStore&, DbTask&)> job) {
    worker_.post([this, task = std::move(task), job = std::move(job)] {
        if (!store_) {
            task->deliverFault(openError_.empty() ? "local database is not open" : openError_);
            return;
        }
        try {
            job(*store_, *task);
        } catch (const SqliteError& e) {
            task->deliverFault(std::string("local database: ") + e.what());
        }
    });
}

void LocalDatabase::write(const DbPath& path, DbWriteValue value, std::shared_ptr<DbTask> task) {
    // The tree keeps no order among members: only a sent value has one.
    withStore(std::move(task), [path, value = nlohmann::json(value)](NodeStore& store, DbTask& done) {
        store.set(path, value);
        // The snapshot of a write carries the last key and null, not the value written: a/b gives
        // "b".
        done.deliver(DataSnapshot(path.empty() ? "" : path.back(), nullptr));
    });
}

void LocalDatabase::read(const DbPath& path, const DbQuery& query, std::shared_ptr<DbTask> task) {
    withStore(std::move(task), [path, query](NodeStore& store, DbTask& done) {
        std::string key = path.empty() ? "" : path.back();
        if (!query.orderByChild) {
            // Without a child to order by, the whole node is returned and the query's limit is not
            // applied.
            done.deliver(DataSnapshot(std::move(key), store.get(path)));
            return;
        }
        auto result = store.ordered(path, *query.orderByChild, query.limit(), query.limitFrom());
        done.deliver(DataSnapshot(std::move(key), std::move(result.value), std::move(result.order)));
    });
}

}  // namespace ilavi::db
