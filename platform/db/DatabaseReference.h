// References to nodes of the database tree and ordered queries on them. Both are small
// values that can be copied freely; every request returns a task at once and never waits.
#pragma once

#include "platform/db/ChildOrder.h"
#include "platform/db/DbPath.h"
#include "platform/db/DbTask.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ilavi {

// An ordered read: the children of a node ordered by one child's value, maybe the first N or
// the last N only (never both: such a read faults before it is sent).
struct DbQuery {
    std::optional<std::string> orderByChild;
    std::optional<std::size_t> limitToFirst;
    std::optional<std::size_t> limitToLast;

    // The limit the read applies, if any, and the end of the order it keeps.
    std::optional<std::size_t> limit() const { return limitToLast ? limitToLast : limitToFirst; }
    db::LimitFrom limitFrom() const { return limitToLast ? db::LimitFrom::Last : db::LimitFrom::First; }
};

class Query;

class DatabaseReference {
public:
    DatabaseReference() = default;  // refers to nothing: every request fails
    DatabaseReference(std::shared_ptr<db::DbChannel> channel, DbPath path)
        : channel_(std::move(channel)), path_(std::move(path)) {}

    // The node below this one; `path` may name several levels ("a/b"). Bad keys are kept
    // as given and make every request on the reference a faulted task.
    DatabaseReference child(std::string_view path) const;
    // A child under a new push key made on the device; nothing is sent.
    DatabaseReference push() const;

    const std::string& key() const;  // empty for the root
    const DbPath& path() const { return path_; }

    // Replaces the node with the value of a JSON text; a null value removes it.
    std::shared_ptr<DbTask> setRawJsonValueAsync(std::string_view jsonText) const;
    // The same, with a task that finishes when the service itself has taken the value, not
    // when the device holds it for sending (Database::writeConfirmed).
    std::shared_ptr<DbTask> setRawJsonValueConfirmedAsync(std::string_view jsonText) const;
    // Replaces the node with a value: a string, a number, a bool, null (removes), or JSON.
    std::shared_ptr<DbTask> setValueAsync(nlohmann::json value) const;
    std::shared_ptr<DbTask> removeValueAsync() const { return setValueAsync(nullptr); }

    // Reads the node once, with everything below it.
    std::shared_ptr<DbTask> getValueAsync() const;

    // The children ordered by the value of their child `name` (a single key).
    Query orderByChild(std::string_view name) const;

    bool operator==(const DatabaseReference& other) const {
        return channel_ == other.channel_ && path_ == other.path_;
    }

private:
    friend class Query;
    // A write when `value` is set (waiting for the service when `confirmed`), otherwise a
    // read; `error` fails the request from the start.
    std::shared_ptr<DbTask> request(std::optional<DbWriteValue> value, const DbQuery& query,
                                    std::string error = {}, bool confirmed = false) const;

    std::shared_ptr<db::DbChannel> channel_;
    DbPath path_;
};

class Query {
public:
    Query(DatabaseReference reference, DbQuery query) : reference_(std::move(reference)), query_(std::move(query)) {}

    // Only the first `count` children in the order; a count of 0 makes the read fault.
    Query limitToFirst(std::size_t count) const;
    // Only the last `count` children in the order (the highest values), still delivered in
    // the order, lowest first; a count of 0, or a first limit beside it, makes the read fault.
    Query limitToLast(std::size_t count) const;
    std::shared_ptr<DbTask> getValueAsync() const;

    const DatabaseReference& reference() const { return reference_; }
    const DbQuery& options() const { return query_; }

private:
    DatabaseReference reference_;
    DbQuery query_;
};

}  // namespace ilavi
