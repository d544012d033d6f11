/*
 * Keeps players and records in PostgreSQL, running each operation as a piece of work that can be
 * started again from its beginning. A public call hands its work to retried(), the work opens a
 * Session, and the Session borrows a connection from idle_ or has a new one made. Failures are of
 * two kinds: Lost makes retried() wait and run the work anew, while StoreUnavailable goes straight
 * to the caller. Threads share idle_ under mutex_, and a connection in use belongs to one Session.
 * The constructor migrates first, so later calls find the tables.
 */
#include "server/PostgresStore.h"

#include "server/Secret.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace ilavi::board {

namespace {

// One transaction brings an empty database or an older schema to the current one; the lock
// keeps instances that start together from migrating at once.
constexpr const char* kMigration = R"(
SELECT pg_advisory_xact_lock(7372616);
CREATE TABLE IF NOT EXISTS board_schema(version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS players(
  player_key TEXT COLLATE "C" PRIMARY KEY,
  secret_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS records(
  category TEXT COLLATE "C" NOT NULL,
  player_key TEXT COLLATE "C" NOT NULL,
  username TEXT NOT NULL,
  score INTEGER NOT NULL,
  time BIGINT NOT NULL,
  PRIMARY KEY(category, player_key));
CREATE INDEX IF NOT EXISTS records_by_time ON records(category, time, player_key);
CREATE INDEX IF NOT EXISTS records_by_score ON records(category, score, player_key);
INSERT INTO board_schema(version) SELECT 2 WHERE NOT EXISTS (SELECT 1 FROM board_schema);
UPDATE board_schema SET version = 2 WHERE version < 2;
)";

// The connection went away before the work was committed: safe to try again.
struct Lost {
    std::string why;  // libpq's words, which never hold the password
};

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

}  // namespace

// A connection from the pool for one piece of work, given back when it is done (or dropped
// when it broke).
class PostgresStore::Session {
public:
    // When take() throws Lost there is no Session yet, so the destructor does not run and nothing
    // is given back.
    explicit Session(PostgresStore& store) : store_(store), c_(store.take()) {}
    ~Session() {
        // Only a working connection outside any transaction may be used again. One that an
        // exception left inside a transaction is closed instead, and the server then rolls its
        // work back.
        if (c_ && PQstatus(c_) == CONNECTION_OK && PQtransactionStatus(c_) == PQTRANS_IDLE) {
            store_.giveBack(c_);
        } else {
            PQfinish(c_);
        }
    }

    // Runs `sql` with text parameters; throws Lost when the connection broke and
    // StoreUnavailable for any other failure.
    Result run(const char* sql, const std::vector<std::string>& params = {}) {
        std::vector<const char*> values;
        // The pointers reach into `params`, which outlives the call below.
        for (const auto& p : params) values.push_back(p.c_str());
        // The null types leave the server to work out each parameter's type, and the last 0 asks
        // for results as text, which the callers turn into numbers with stoll.
        Result r(PQexecParams(c_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
                 &PQclear);
        // libpq gives a null result when it could not even send the command or ran out of memory;
        // it counts as a fatal error.
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
        // The state of the connection, not the result, decides whether the work is tried again: an
        // SQL error on a live connection would only fail the same way.
        if (PQstatus(c_) != CONNECTION_OK) throw Lost{PQerrorMessage(c_)};
        throw StoreUnavailable(std::string("postgresql: ") + PQerrorMessage(c_));
    }
    void exec(const char* sql) {
        Result r(PQexec(c_, sql), &PQclear);
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        if (PQstatus(c_) != CONNECTION_OK) throw Lost{PQerrorMessage(c_)};
        throw StoreUnavailable(std::string("postgresql: ") + PQerrorMessage(c_));
    }
    // A COMMIT whose answer did not come: the write may or may not be in.
    void commit() {
        Result r(PQexec(c_, "COMMIT"), &PQclear);
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            // Thrown as StoreUnavailable even when the connection broke. Lost would make retried()
            // run the work again, and a write that did get in would then be decided a second time
            // against its own result.
            throw StoreUnavailable(std::string("postgresql: the commit was not confirmed: ") + PQerrorMessage(c_));
        }
    }
    void rollback() { Result(PQexec(c_, "ROLLBACK"), &PQclear); }

private:
    PostgresStore& store_;
    pg_conn* c_;
};

// Closes the pooled connections only, so every Session must have ended before the store goes.
PostgresStore::~PostgresStore() {
    for (pg_conn* c : idle_) PQfinish(c);
}

pg_conn* PostgresStore::take() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            pg_conn* c = idle_.back();
            idle_.pop_back();
            return c;
        }
    }
    // Set before the URL so that the URL may set them otherwise: a dead host or a stuck
    // statement ends in seconds, never holds a player's request for good.
    const char* keys[] = {"connect_timeout", "options", "application_name", "dbname", nullptr};
    const char* values[] = {"3", "-c statement_timeout=5000", "ilavi-board", url_.c_str(), nullptr};
    // The last argument, 1, lets `dbname` hold a whole connection URL, whose settings replace
    // those given before it.
    pg_conn* c = PQconnectdbParams(keys, values, 1);
    if (PQstatus(c) != CONNECTION_OK) {
        // The message is copied first, because PQfinish frees the connection that holds it.
        Lost lost{PQerrorMessage(c)};
        PQfinish(c);
        throw lost;
    }
    return c;
}

void PostgresStore::giveBack(pg_conn* connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(connection);
}

// Makes up to six tries, sleeping 50, 100, 200, 400 and 800 ms between them: 1.55 s besides the
// tries themselves. `work` must bear being run again from its start. The return type is deduced,
// so this definition has to stand before the first use.
template <class Work>
auto PostgresStore::retried(Work&& work) {
    auto wait = std::chrono::milliseconds(50);
    for (int attempt = 0;; ++attempt) {
        try {
            return work();
        } catch (const Lost& lost) {
            // Every pooled connection went with the server: drop them all.
            {
                // The lock ends before the sleep, so other threads can use the pool meanwhile.
                std::lock_guard lock(mutex_);
                for (pg_conn* c : idle_) PQfinish(c);
                idle_.clear();
            }
            if (attempt == 5) throw StoreUnavailable("postgresql: the database cannot be reached: " + lost.why);
            std::this_thread::sleep_for(wait);
            wait *= 2;
        }
    }
}

PostgresStore::PostgresStore(std::string url) : url_(std::move(url)) {
    retried([&] {
        migrate();
        return 0;
    });
}

void PostgresStore::migrate() {
    Session s(*this);
    s.exec("BEGIN");
    try {
        // Several statements in one string, which PQexec takes and PQexecParams does not. The
        // advisory lock among them is held until the transaction ends, so an instance that waited
        // for it finds the tables already there.
        s.exec(kMigration);
    } catch (...) {
        // Leaves a live connection idle, fit for the pool; on a broken one the failure is ignored
        // and the first exception goes on.
        s.rollback();
        throw;
    }
    s.commit();
}

std::vector<KeyedRecord> PostgresStore::listed(const char* sql, const std::string& category, int limit) {
    return retried([&] {
        Session s(*this);
        auto r = s.run(sql, {category, std::to_string(limit)});
        std::vector<KeyedRecord> found;
        // The columns are read by position, so `sql` must select player_key, username, score and
        // time in that order.
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            found.push_back(
                {PQgetvalue(r.get(), i, 0), Record{PQgetvalue(r.get(), i, 1), std::stoll(PQgetvalue(r.get(), i, 2)),
                                                   std::stoll(PQgetvalue(r.get(), i, 3))}});
        }
        return found;
    });
}

std::vector<KeyedRecord> PostgresStore::firstByTime(const std::string& category, int limit) {
    return listed(
        "SELECT player_key, username, score, time FROM records WHERE category = $1 "
        "ORDER BY time, player_key LIMIT $2",
        category, limit);
}

// With scores 10, 20 and 30 and a limit of 2, the inner query yields 30, 20 and the outer one
// returns 20, 30. Sorting upwards with the limit alone would give 10, 20.
std::vector<KeyedRecord> PostgresStore::lastByScore(const std::string& category, int limit) {
    // The index read from its end, then turned round into the order.
    return listed(
        "SELECT player_key, username, score, time FROM (SELECT player_key, username, score, time FROM records "
        "WHERE category = $1 ORDER BY score DESC, player_key DESC LIMIT $2) AS highest ORDER BY score, player_key",
        category, limit);
}

std::optional<Record> PostgresStore::record(const std::string& category, const std::string& key) {
    return retried([&]() -> std::optional<Record> {
        Session s(*this);
        auto r =
            s.run("SELECT username, score, time FROM records WHERE category = $1 AND player_key = $2", {category, key});
        if (PQntuples(r.get()) == 0) return std::nullopt;
        return Record{PQgetvalue(r.get(), 0, 0), std::stoll(PQgetvalue(r.get(), 0, 1)),
                      std::stoll(PQgetvalue(r.get(), 0, 2))};
    });
}

WriteResult PostgresStore::write(const std::string& category, const std::string& key, const std::string& secretHash,
                                 const std::function<WriteDecision(const std::optional<Record>&)>& decide) {
    // A lost connection starts all of this again, so `decide` may be called more than once for one
    // write and must go by the record it is given.
    return retried([&] {
        Session s(*this);
        s.exec("BEGIN");
        const auto owner = [&] {
            // The row lock lasts until the transaction ends, so writes for a bound key follow one
            // another, across instances too. A key with no row yet locks nothing; the insert
            // further down settles that case.
            auto r = s.run("SELECT secret_hash FROM players WHERE player_key = $1 FOR UPDATE", {key});
            return PQntuples(r.get()) ? std::optional<std::string>(PQgetvalue(r.get(), 0, 0)) : std::nullopt;
        };
        // Ends the transaction with nothing written, which also leaves the connection idle so that
        // the Session can pool it.
        const auto done = [&](WriteResult result) {
            s.rollback();
            return result;
        };
        auto bound = owner();
        // Tested before the record is read, so `decide` is not called for a caller with the wrong
        // secret.
        if (bound && !sameHash(*bound, secretHash)) return done(WriteResult::Denied);
        std::optional<Record> current;
        {
            auto r =
                s.run("SELECT username, score, time FROM records WHERE category = $1 AND player_key = $2 FOR UPDATE",
                      {category, key});
            if (PQntuples(r.get())) {
                current = Record{PQgetvalue(r.get(), 0, 0), std::stoll(PQgetvalue(r.get(), 0, 1)),
                                 std::stoll(PQgetvalue(r.get(), 0, 2))};
            }
        }
        const WriteDecision decision = decide(current);
        if (decision.kind == WriteDecision::Kind::Refuse) return done(WriteResult::Refused);
        // Removing a record that is not there succeeds, and it does not bind the key to the
        // secret.
        if (decision.kind == WriteDecision::Kind::Remove && !current) return done(WriteResult::Done);
        if (!bound) {
            // Another instance may bind the key at the same moment: the first insert wins, and
            // the other then meets the winner's hash.
            auto r =
                s.run("INSERT INTO players(player_key, secret_hash) VALUES($1, $2) ON CONFLICT DO NOTHING RETURNING 1",
                      {key, secretHash});
            // No row back means the key was bound meanwhile. The insert waits for the other
            // transaction to end, so under PostgreSQL's default isolation this second read sees
            // the committed hash; with the same secret the write goes on.
            if (PQntuples(r.get()) == 0) {
                bound = owner();
                if (!bound || !sameHash(*bound, secretHash)) return done(WriteResult::Denied);
            }
        }
        if (decision.kind == WriteDecision::Kind::Put) {
            s.run(
                "INSERT INTO records(category, player_key, username, score, time) VALUES($1, $2, $3, $4, $5) "
                "ON CONFLICT(category, player_key) DO UPDATE SET username = EXCLUDED.username, "
                "score = EXCLUDED.score, time = EXCLUDED.time",
                {category, key, decision.record.username, std::to_string(decision.record.score),
                 std::to_string(decision.record.time)});
        } else {
            s.run("DELETE FROM records WHERE category = $1 AND player_key = $2", {category, key});
        }
        // The new binding and the change to the record go in by this one COMMIT, so a failure
        // before it leaves neither.
        s.commit();
        return WriteResult::Done;
    });
}

}  // namespace ilavi::board
