// The board's store in one SQLite file: WAL with synchronous=FULL, so a write is on disk
// when it is acknowledged; one writer at a time, readers beside it.
#pragma once

#include "server/Store.h"

#include "platform/db/Sqlite.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace ilavi::board {

class SqliteStore : public Store {
public:
    explicit SqliteStore(const std::filesystem::path& file);  // throws db::SqliteError

    std::vector<KeyedRecord> firstByTime(const std::string& category, int limit) override;
    std::optional<Record> record(const std::string& category, const std::string& key) override;
    WriteResult write(const std::string& category, const std::string& key, const std::string& secretHash,
                      const std::function<WriteDecision(const std::optional<Record>&)>& decide) override;

private:
    class Reader;
    std::unique_ptr<db::Sqlite> takeReader();
    void giveBack(std::unique_ptr<db::Sqlite> reader);

    std::filesystem::path file_;
    std::mutex writeMutex_;
    db::Sqlite writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<db::Sqlite>> readers_;
};

}  // namespace ilavi::board
