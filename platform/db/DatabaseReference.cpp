/*
 * Turns a place in the tree and a wish to read or write into a task. Building references and
 * queries only copies and extends values, so a bad key or limit goes unnoticed until a request is
 * made. All requests then meet in DatabaseReference::request, which looks the database up through
 * the shared channel, checks path, order, limits and value in turn, and either faults the task
 * with the first problem or hands it to the database.
 */
#include "platform/db/DatabaseReference.h"

#include "platform/db/Database.h"

namespace ilavi {

DatabaseReference DatabaseReference::child(std::string_view path) const {
    DbPath longer = path_;
    db::appendPath(longer, path);
    return DatabaseReference(channel_, std::move(longer));
}

DatabaseReference DatabaseReference::push() const {
    Database* database = channel_ ? channel_->database() : nullptr;
    DbPath longer = path_;
    // A reference without a database still gets a key of the right shape, so callers that
    // only keep the key text behave the same; requests on it fail anyway.
    static db::PushKeyGenerator detachedKeys;
    longer.push_back(database ? database->makePushKey() : detachedKeys.next());
    return DatabaseReference(channel_, std::move(longer));
}

// The result points into path_, so it lives no longer than this object; the root answers with a
// static empty string.
const std::string& DatabaseReference::key() const {
    static const std::string none;
    return path_.empty() ? none : path_.back();
}

std::shared_ptr<DbTask> DatabaseReference::setRawJsonValueAsync(std::string_view jsonText) const {
    // With exceptions switched off, malformed text comes back as a discarded value instead of a
    // throw.
    auto value = DbWriteValue::parse(jsonText, nullptr, false);
    // The null only fills the parameter: the error text stops the request before a write, where a
    // null would remove the node.
    if (value.is_discarded()) return request(nullptr, {}, "malformed JSON");
    return request(std::move(value), {});
}

std::shared_ptr<DbTask> DatabaseReference::setRawJsonValueConfirmedAsync(std::string_view jsonText) const {
    auto value = DbWriteValue::parse(jsonText, nullptr, false);
    if (value.is_discarded()) return request(nullptr, {}, "malformed JSON", true);
    return request(std::move(value), {}, {}, true);
}

std::shared_ptr<DbTask> DatabaseReference::setValueAsync(nlohmann::json value) const {
    return request(std::move(value), {});
}

// No value at all means a read; a JSON null would be a write that removes the node.
std::shared_ptr<DbTask> DatabaseReference::getValueAsync() const { return request(std::nullopt, {}); }

Query DatabaseReference::orderByChild(std::string_view name) const {
    DbQuery query;
    query.orderByChild = std::string(name);
    return Query(*this, std::move(query));
}

std::shared_ptr<DbTask> DatabaseReference::request(std::optional<DbWriteValue> value, const DbQuery& query,
                                                   std::string error, bool confirmed) const {
    Database* database = channel_ ? channel_->database() : nullptr;
    if (!database) {
        // Without an open channel a posted fault would never arrive, so this task is completed on
        // the spot and its continuations never run.
        auto task = std::make_shared<DbTask>(nullptr);
        task->failDetached("the database is closed");
        return task;
    }
    auto task = std::make_shared<DbTask>(channel_);
    if (error.empty()) error = db::pathError(path_);
    if (error.empty() && query.orderByChild) {
        error = db::keyError(*query.orderByChild);
        if (!error.empty()) error = "order by: " + error;
    }
    const auto none = [](const std::optional<std::size_t>& limit) { return limit && *limit == 0; };
    if (error.empty() && (none(query.limitToFirst) || none(query.limitToLast))) error = "limit must be at least 1";
    if (error.empty() && query.limitToFirst && query.limitToLast)
        error = "a read takes the first or the last children, not both";
    // The path check must come first: it rules out a path longer than kMaxDepth, which would wrap
    // this unsigned subtraction. A path of 3 keys leaves the value 31 - 3 = 28 levels.
    if (error.empty() && value) error = db::prepareValue(*value, db::kMaxDepth - path_.size());
    if (!error.empty()) {
        task->deliverFault(std::move(error));
    } else if (value && confirmed) {
        database->writeConfirmed(path_, std::move(*value), task);
    } else if (value) {
        database->write(path_, std::move(*value), task);
    } else {
        database->read(path_, query, task);
    }
    return task;
}

// Works on a copy, so the query it is called on stays as it was. A limit set earlier at the other
// end is kept, and the request then faults.
Query Query::limitToFirst(std::size_t count) const {
    DbQuery query = query_;
    query.limitToFirst = count;
    return Query(reference_, std::move(query));
}

Query Query::limitToLast(std::size_t count) const {
    DbQuery query = query_;
    query.limitToLast = count;
    return Query(reference_, std::move(query));
}

std::shared_ptr<DbTask> Query::getValueAsync() const { return reference_.request(std::nullopt, query_); }

}  // namespace ilavi
