// The board's store in one SQLite file: WAL with synchronous=FULL, so a write is on disk
// when it is acknowledged. One writer, a thread of its own, commits the writes that arrived
// together in one transaction (group commit): one disk sync for them all, each acknowledged
// once it is on disk. Readers read beside it.
#pragma once

#include "server/Store.h"

#include "platform/db/Sqlite.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ilavi::board {

class SqliteStore : public Store {
public:
    explicit SqliteStore(const std::filesystem::path& file);  // throws db::SqliteError
    ~SqliteStore() override;

    // Where an unreadable file was moved when the store was opened, if it was.
    const std::optional<std::filesystem::path>& movedAside() const { return writer_.movedAside(); }

    std::vector<KeyedRecord> firstByTime(const std::string& category, int limit) override;
    std::vector<KeyedRecord> lastByScore(const std::string& category, int limit) override;
    std::optional<Record> record(const std::string& category, const std::string& key) override;
    WriteResult write(const std::string& category, const std::string& key, const std::string& secretHash,
                      const std::function<WriteDecision(const std::optional<Record>&)>& decide) override;

private:
    class Reader;
    struct Job;
    // The records a category read returns, by `sql` with the category and the limit bound.
    std::vector<KeyedRecord> listed(const char* sql, const std::string& category, int limit);
    std::unique_ptr<db::Sqlite> takeReader();
    void giveBack(std::unique_ptr<db::Sqlite> reader);
    void commitAll();
    void commit(const std::vector<Job*>& batch);
    WriteResult apply(const Job& job);

    std::filesystem::path file_;
    db::Sqlite writer_;
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::thread committer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<db::Sqlite>> readers_;
};

}  // namespace ilavi::board
