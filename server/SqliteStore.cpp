/*
 * Keeps players and records in one SQLite file, with many reading connections and a single writing
 * one. Reads borrow a connection from readers_ and run on the caller's thread. A write queues a
 * Job and waits on its future while the committer thread takes all that is queued, applies it in
 * one transaction and then answers each caller. Writes that arrive together thus share one COMMIT.
 * queueMutex_ guards the queue and stopping_, readersMutex_ guards the pool, and after
 * construction writer_ is used by the committer alone.
 */
#include "server/SqliteStore.h"

#include "server/Secret.h"

namespace ilavi::board {

namespace {

// WAL lets the readers go on while the writer commits. FULL syncs the log at each COMMIT, which is
// what makes an answered write last through a power cut.
constexpr const char* kPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";

// Both indexes begin with the category and end with the key, so a listing can be read in order
// from the index, ties included.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players(
  player_key TEXT PRIMARY KEY,
  secret_hash TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS records(
  category TEXT NOT NULL,
  player_key TEXT NOT NULL,
  username TEXT NOT NULL,
  score INTEGER NOT NULL,
  time INTEGER NOT NULL,
  PRIMARY KEY(category, player_key)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS records_by_time ON records(category, time, player_key);
CREATE INDEX IF NOT EXISTS records_by_score ON records(category, score, player_key);
)";

// A store that is busy or out of reach answers 503; its message goes to the log only.
template <class F>
auto guarded(F&& f) {
    try {
        return f();
    } catch (const db::SqliteError& e) {
        throw StoreUnavailable(std::string("sqlite: ") + e.what());
    }
}

}  // namespace

// A reading connection, given back to the pool when the read is done.
class SqliteStore::Reader {
public:
    explicit Reader(SqliteStore& store) : store_(store), db_(store.takeReader()) {}
    // Runs after a failed read as well, so the connection returns to the pool either way.
    ~Reader() { store_.giveBack(std::move(db_)); }
    db::Sqlite& operator*() { return *db_; }

private:
    SqliteStore& store_;
    std::unique_ptr<db::Sqlite> db_;
};

// A write waiting for the committer; its caller waits on `done`.
struct SqliteStore::Job {
    // References, not copies: they hold because the caller stays in write() until `done` is set.
    const std::string& category;
    const std::string& key;
    const std::string& secretHash;
    const std::function<WriteDecision(const std::optional<Record>&)>& decide;
    std::promise<WriteResult> done;
};

// The thread may use writer_ and the queue as soon as it starts. Members are initialized in the
// order the class declares them, so committer_ has to be declared after all that commitAll()
// touches.
SqliteStore::SqliteStore(const std::filesystem::path& file)
    : file_(file), writer_(db::Sqlite::open(file, kPragmas, kSchema)), committer_([this] { commitAll(); }) {}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(queueMutex_);
        // Set under the lock, so the committer cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    queued_.notify_all();
    // Returns once the committer has emptied the queue, so writes already queued are still carried
    // out and answered.
    committer_.join();
}

void SqliteStore::commitAll() {
    for (;;) {
        std::vector<Job*> batch;
        {
            std::unique_lock lock(queueMutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Reached with an empty queue only when stopping; while jobs remain, they are
            // committed first.
            if (queue_.empty()) return;
            batch.assign(queue_.begin(), queue_.end());
            // The queue is free again before the commit begins, so writes that come during it
            // gather into the next batch.
            queue_.clear();
        }
        commit(batch);
    }
}

// One transaction for the batch, each write in a savepoint of its own so that one that fails
// takes nothing of the others with it; nobody hears back before the COMMIT is on disk.
void SqliteStore::commit(const std::vector<Job*>& batch) {
    // An empty result marks a job that failed, with its reason at the same index in `errors`.
    std::vector<std::optional<WriteResult>> results(batch.size());
    std::vector<std::string> errors(batch.size());
    try {
        db::Transaction transaction(writer_);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            writer_.exec("SAVEPOINT job");
            try {
                // Jobs see what earlier ones in the batch wrote, as they share the connection: if
                // two bind the same new key, the second is checked against the first one's hash.
                results[i] = apply(*batch[i]);
                writer_.exec("RELEASE job");
            } catch (const std::exception& e) {
                errors[i] = e.what();
                // ROLLBACK TO undoes the job's work but leaves the savepoint open, so RELEASE must
                // follow. If this fails too, the exception reaches the outer handler and the whole
                // batch fails.
                writer_.exec("ROLLBACK TO job; RELEASE job");
            }
        }
        transaction.commit();
    } catch (const std::exception& e) {
        // Nothing of the batch is in.
        results.assign(batch.size(), std::nullopt);
        errors.assign(batch.size(), e.what());
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (results[i]) {
            // Once answered, the caller may return and its Job, a local of write(), is gone, so
            // the pointer is not used again.
            batch[i]->done.set_value(*results[i]);
        } else {
            batch[i]->done.set_exception(std::make_exception_ptr(StoreUnavailable("sqlite: " + errors[i])));
        }
    }
}

std::unique_ptr<db::Sqlite> SqliteStore::takeReader() {
    {
        std::lock_guard lock(readersMutex_);
        if (!readers_.empty()) {
            auto reader = std::move(readers_.back());
            readers_.pop_back();
            return reader;
        }
    }
    // Opened outside the lock, so others need not wait for it. query_only makes SQLite refuse
    // changes through this connection.
    return std::make_unique<db::Sqlite>(db::Sqlite::open(file_, "PRAGMA query_only=1;", ""));
}

void SqliteStore::giveBack(std::unique_ptr<db::Sqlite> reader) {
    std::lock_guard lock(readersMutex_);
    readers_.push_back(std::move(reader));
}

std::vector<KeyedRecord> SqliteStore::listed(const char* sql, const std::string& category, int limit) {
    return guarded([&] {
        // Declared before the query so that it is destroyed after it: the statement is gone before
        // another thread can take the connection.
        Reader reader(*this);
        auto query = (*reader).prepare(sql);
        query.bind(1, category).bind(2, std::int64_t{limit});
        std::vector<KeyedRecord> found;
        while (query.step()) {
            // Columns are read by position, so `sql` must select player_key, username, score and
            // time in that order.
            found.push_back({query.text(0), Record{query.text(1), query.integer(2), query.integer(3)}});
        }
        return found;
    });
}

std::vector<KeyedRecord> SqliteStore::firstByTime(const std::string& category, int limit) {
    return listed(
        "SELECT player_key, username, score, time FROM records WHERE category = ?1 "
        "ORDER BY time, player_key LIMIT ?2",
        category, limit);
}

std::vector<KeyedRecord> SqliteStore::lastByScore(const std::string& category, int limit) {
    // The index read from its end, then turned round into the order.
    return listed(
        "SELECT player_key, username, score, time FROM (SELECT player_key, username, score, time FROM records "
        "WHERE category = ?1 ORDER BY score DESC, player_key DESC LIMIT ?2) ORDER BY score, player_key",
        category, limit);
}

std::optional<Record> SqliteStore::record(const std::string& category, const std::string& key) {
    return guarded([&]() -> std::optional<Record> {
        Reader reader(*this);
        auto query =
            (*reader).prepare("SELECT username, score, time FROM records WHERE category = ?1 AND player_key = ?2");
        query.bind(1, category).bind(2, key);
        if (!query.step()) return std::nullopt;
        return Record{query.text(0), query.integer(1), query.integer(2)};
    });
}

WriteResult SqliteStore::write(const std::string& category, const std::string& key, const std::string& secretHash,
                               const std::function<WriteDecision(const std::optional<Record>&)>& decide) {
    Job job{category, key, secretHash, decide, {}};
    auto done = job.done.get_future();
    {
        std::lock_guard lock(queueMutex_);
        // Tested under the same lock as the push, so no job can enter the queue after the
        // committer has seen it empty and left.
        if (stopping_) throw StoreUnavailable("sqlite: the store is closing");
        queue_.push_back(&job);
    }
    queued_.notify_one();
    // Blocks until the batch is committed or has failed; a failure is thrown here as
    // StoreUnavailable.
    return done.get();
}

// Runs on the committer thread inside the job's savepoint. The store's writes all pass through
// that thread, so none of them comes between the reads here and the change that follows.
WriteResult SqliteStore::apply(const Job& job) {
    bool bound = false;
    {
        auto owner = writer_.prepare("SELECT secret_hash FROM players WHERE player_key = ?1");
        owner.bind(1, job.key);
        if (owner.step()) {
            // Returns normally rather than throwing, so the savepoint is released with nothing
            // changed and the other jobs go on.
            if (!sameHash(owner.textView(0), job.secretHash)) return WriteResult::Denied;
            bound = true;
        }
    }
    std::optional<Record> current;
    {
        auto read =
            writer_.prepare("SELECT username, score, time FROM records WHERE category = ?1 AND player_key = ?2");
        read.bind(1, job.category).bind(2, job.key);
        if (read.step()) current = Record{read.text(0), read.integer(1), read.integer(2)};
    }
    // Called on the committer thread, so `decide` must not call write() on this store: it would
    // wait for the very thread it is holding.
    const WriteDecision decision = job.decide(current);
    if (decision.kind == WriteDecision::Kind::Refuse) return WriteResult::Refused;
    // Removing an absent record succeeds without binding the key.
    if (decision.kind == WriteDecision::Kind::Remove && !current) return WriteResult::Done;
    if (decision.kind == WriteDecision::Kind::Put) {
        writer_
            .prepare(
                "INSERT INTO records(category, player_key, username, score, time) VALUES(?1, ?2, ?3, ?4, ?5) "
                "ON CONFLICT(category, player_key) DO UPDATE SET username = excluded.username, "
                "score = excluded.score, time = excluded.time")
            .bind(1, job.category)
            .bind(2, job.key)
            .bind(3, decision.record.username)
            .bind(4, decision.record.score)
            .bind(5, decision.record.time)
            .run();
    } else {
        writer_.prepare("DELETE FROM records WHERE category = ?1 AND player_key = ?2")
            .bind(1, job.category)
            .bind(2, job.key)
            .run();
    }
    // Binds the key only when a write is really made. A plain INSERT will do, since the owner was
    // looked up in this same call and no other job runs in between.
    if (!bound) {
        writer_.prepare("INSERT INTO players(player_key, secret_hash) VALUES(?1, ?2)")
            .bind(1, job.key)
            .bind(2, job.secretHash)
            .run();
    }
    return WriteResult::Done;
}

}  // namespace ilavi::board
