// Writes waiting for the hosted service, kept in a SQLite file in the data folder
// ("outbox.sqlite") until the service has accepted them, so that a result made offline is
// sent when the network comes back, also after a restart. A write to a path replaces one to
// the same path that is still waiting; one whose text equals the write still waiting there,
// or the last one done there, changes nothing. An entry the service refused stays, with the
// refusal and a mark of the configuration (address and credential) that met it, so that a
// later run can tell whether to try it again. Safe to use from several threads.
#pragma once

#include "platform/db/DbPath.h"
#include "platform/db/Sqlite.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ilavi::db {

class Outbox {
public:
    // The service's answer to an entry it said no to for good.
    struct Refusal {
        long status = 0;
        std::string reason;         // short, with no secret in it
        std::string configuration;  // the mark of the configuration that was refused
    };
    struct Entry {
        std::int64_t id;   // grows with every write, never reused
        DbPath path;
        std::string body;  // the JSON text to PUT
        std::optional<Refusal> refusal;
    };

    // Opens or creates the file; one that cannot be read is moved aside and a fresh one used.
    // Throws SqliteError when no outbox can be made at all.
    explicit Outbox(const std::filesystem::path& file);

    // What put() found: a new entry queued, the same text already waiting, or the same text
    // already delivered (the last one done at the path).
    enum class Put { Queued, Waiting, Done };
    // Durable when it returns; an entry for the same path still waiting is dropped.
    Put put(const DbPath& path, const std::string& body);
    // Everything waiting, oldest first.
    std::vector<Entry> pending();
    // Drops the entry `id` if it is still there (a newer write to its path has a new id): the
    // service has it, or refused it for good. Its text stays as the last one done at its path.
    void remove(std::int64_t id);
    // Keeps the service's refusal of the entry `id`, if it is still there; a newer write to
    // its path, or its delivery, ends it.
    void refuse(std::int64_t id, const Refusal& refusal);
    std::size_t size();

    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

private:
    std::mutex mutex_;
    Sqlite db_;
    std::optional<std::filesystem::path> movedAside_;
};

}  // namespace ilavi::db
