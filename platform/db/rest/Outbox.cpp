/*
 * Keeps queued writes in an SQLite database, so they outlive the process, with at most one waiting
 * per path. A write enters through put, is listed by pending in id order and leaves through
 * remove, which records its body so that put can recognise a repeat; refuse marks a write but
 * leaves it queued. One mutex serialises these methods, and changes that span tables share a
 * transaction, so a kill cannot leave them half made.
 */
#include "platform/db/rest/Outbox.h"

namespace ilavi::db {

namespace {

// With FULL, SQLite syncs the log at each commit, so a queued write also outlasts a power cut.
constexpr const char* kPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
// AUTOINCREMENT keeps ids from being reused, so removing a delivered entry can never hit a
// newer write that took its place.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS outbox(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  path TEXT NOT NULL UNIQUE,
  body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS done(
  path TEXT PRIMARY KEY NOT NULL,
  body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS refused(
  id INTEGER PRIMARY KEY NOT NULL,
  status INTEGER NOT NULL,
  reason TEXT NOT NULL,
  configuration TEXT NOT NULL);
)";

// Keys never hold '/', so it joins them unambiguously; the root is "".
std::string joinKeys(const DbPath& path) {
    std::string text;
    for (const auto& key : path) {
        if (!text.empty()) text += '/';
        text += key;
    }
    return text;
}

}  // namespace

Outbox::Outbox(const std::filesystem::path& file) : db_(Sqlite::open(file, kPragmas, kSchema)) {
    movedAside_ = db_.movedAside();
}

Outbox::Put Outbox::put(const DbPath& path, const std::string& body) {
    std::lock_guard lock(mutex_);
    const std::string key = joinKeys(path);
    Transaction transaction(db_);
    // The same write again, still waiting or already done, is not sent twice: a game that
    // hands over its writes anew after a kill cannot tell whether they had got here.
    auto waiting = db_.prepare("SELECT body FROM outbox WHERE path = ?1");
    waiting.bind(1, key);
    if (waiting.step()) {
        if (waiting.textView(0) == body) return Put::Waiting;
    } else {
        // The delivered body counts only when nothing waits. If A was delivered and B waits,
        // putting A again must replace B, or the service would end up with B.
        auto done = db_.prepare("SELECT body FROM done WHERE path = ?1");
        done.bind(1, key);
        if (done.step() && done.textView(0) == body) return Put::Done;
    }
    // The refusal goes first, as its id is found through the outbox row deleted next. The new row
    // gets a higher id, so a changed write moves to the end of the queue.
    db_.prepare("DELETE FROM refused WHERE id IN (SELECT id FROM outbox WHERE path = ?1)").bind(1, key).run();
    db_.prepare("DELETE FROM outbox WHERE path = ?1").bind(1, key).run();
    db_.prepare("INSERT INTO outbox(path, body) VALUES(?1, ?2)").bind(1, key).bind(2, body).run();
    transaction.commit();
    return Put::Queued;
}

std::vector<Outbox::Entry> Outbox::pending() {
    std::lock_guard lock(mutex_);
    std::vector<Entry> entries;
    auto select = db_.prepare(
        "SELECT o.id, o.path, o.body, r.status, r.reason, r.configuration FROM outbox o "
        "LEFT JOIN refused r ON r.id = o.id ORDER BY o.id");
    while (select.step()) {
        Entry entry{select.integer(0), {}, select.text(2), std::nullopt};
        appendPath(entry.path, select.textView(1));
        // The status column is NOT NULL, so a null here means the join found no refusal.
        if (!select.isNull(3)) entry.refusal = Refusal{static_cast<long>(select.integer(3)), select.text(4), select.text(5)};
        entries.push_back(std::move(entry));
    }
    return entries;
}

void Outbox::remove(std::int64_t id) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    // The copy must come before the delete, since it reads the row. If put has replaced the entry
    // meanwhile, its id matches nothing and the newer write stays queued.
    db_.prepare("INSERT OR REPLACE INTO done(path, body) SELECT path, body FROM outbox WHERE id = ?1").bind(1, id).run();
    db_.prepare("DELETE FROM outbox WHERE id = ?1").bind(1, id).run();
    db_.prepare("DELETE FROM refused WHERE id = ?1").bind(1, id).run();
    transaction.commit();
}

void Outbox::refuse(std::int64_t id, const Refusal& refusal) {
    std::lock_guard lock(mutex_);
    // Selecting from the outbox means an id no longer queued inserts nothing, so no refusal is
    // stored without its write.
    db_.prepare(
           "INSERT OR REPLACE INTO refused(id, status, reason, configuration) "
           "SELECT id, ?2, ?3, ?4 FROM outbox WHERE id = ?1")
        .bind(1, id)
        .bind(2, static_cast<std::int64_t>(refusal.status))
        .bind(3, refusal.reason)
        .bind(4, refusal.configuration)
        .run();
}

std::size_t Outbox::size() {
    std::lock_guard lock(mutex_);
    auto count = db_.prepare("SELECT COUNT(*) FROM outbox");
    return count.step() ? static_cast<std::size_t>(count.integer(0)) : 0;
}

}  // namespace ilavi::db
