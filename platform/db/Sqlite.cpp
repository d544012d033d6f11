#include "platform/db/Sqlite.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <system_error>

namespace ilavi::db {

namespace {

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    // The low byte of an extended code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT.
    throw SqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"),
                      db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM);
}

sqlite3* openFile(const std::filesystem::path& file, int create = 0) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | create | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw SqliteError("open: " + message, rc & 0xff);
    }
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// The files SQLite keeps beside a database: its write-ahead log, the log's index, a rollback journal.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    auto side = file;
    side += suffix;
    return side;
}

// Keeps the unreadable file for inspection under a new name, with the files beside it renamed to
// match: its log may hold the last writes made before it broke, so nothing of it is deleted.
void moveAside(const std::filesystem::path& file, std::filesystem::path& target) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        target = file;
        target += ".corrupt-" + std::to_string(n);
        const bool taken = std::filesystem::exists(target, ec) ||
                           std::any_of(std::begin(kSideFiles), std::end(kSideFiles), [&](const char* suffix) {
                               return std::filesystem::exists(withSuffix(target, suffix), ec);
                           });
        if (!taken) break;
    }
    if (std::filesystem::exists(file, ec)) {
        std::filesystem::rename(file, target, ec);
        if (ec) throw SqliteError("cannot move the unreadable " + file.string() + " aside: " + ec.message(), SQLITE_CANTOPEN);
    }
    for (const char* suffix : kSideFiles) {
        const auto side = withSuffix(file, suffix);
        if (!std::filesystem::exists(side, ec)) continue;
        // A log left beside the fresh file would be taken for its own.
        std::filesystem::rename(side, withSuffix(target, suffix), ec);
        if (ec) throw SqliteError("cannot move " + side.string() + " aside: " + ec.message(), SQLITE_CANTOPEN);
    }
}

std::uintmax_t sizeOr0(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

// A file cut to nothing, or a log whose file is gone: the file lost what it held (files are made
// whole before they are put in place, see makeWhole), and SQLite would delete the log as it
// opened the file, with every write the log holds.
bool lostItsFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return sizeOr0(file) == 0;
    const auto log = withSuffix(file, "-wal");
    return !std::filesystem::exists(file, ec) && std::filesystem::is_regular_file(log, ec) && sizeOr0(log) > 0;
}

// Makes a new file with `schema` under another name and then puts it in place, so that a process
// killed meanwhile leaves no file, never one cut short.
void makeWhole(const std::filesystem::path& file, std::string_view schema) {
    const auto fresh = withSuffix(file, ".new");
    std::error_code ec;
    const auto removeFresh = [&] {
        std::filesystem::remove(fresh, ec);
        for (const char* suffix : kSideFiles) std::filesystem::remove(withSuffix(fresh, suffix), ec);
    };
    removeFresh();  // left by a run killed while it made the file
    sqlite3* made = openFile(fresh, SQLITE_OPEN_CREATE);
    // In a rollback journal, synced: the file is whole once it is closed.
    const std::string sql = "PRAGMA synchronous=FULL;" + std::string(schema);
    char* message = nullptr;
    int rc = sqlite3_exec(made, sql.c_str(), nullptr, nullptr, &message);
    std::string why = message ? message : sqlite3_errmsg(made);
    sqlite3_free(message);
    if (rc == SQLITE_OK) {
        rc = sqlite3_close(made);
        why = sqlite3_errstr(rc);
    } else {
        sqlite3_close(made);
    }
    if (rc != SQLITE_OK) {
        removeFresh();
        throw SqliteError("cannot make " + file.string() + ": " + why, rc & 0xff);
    }
    std::filesystem::rename(fresh, file, ec);
    if (ec) {
        removeFresh();
        throw SqliteError("cannot put " + file.string() + " in place: " + ec.message(), SQLITE_CANTOPEN);
    }
    syncFolder(file.parent_path());
}

}  // namespace

void syncFolder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool SqliteError::isDamage() const { return code_ == SQLITE_NOTADB || code_ == SQLITE_CORRUPT; }

Statement::Statement(sqlite3* db, const char* sql) : db_(db), stmt_(nullptr) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail(db, "prepare");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's view may end after this
    // call.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
    if (sqlite3_bind_int64(stmt_, index, number) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int index, double number) {
    if (sqlite3_bind_double(stmt_, index, number) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Reset first, so the statement can be used again after the error is handled.
    SqliteError error(std::string("step: ") + sqlite3_errmsg(db_), sqlite3_errcode(db_) & 0xff);
    reset();
    throw error;
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // A reset alone keeps the old values; clearing them makes a parameter that is not bound again
    // NULL.
    sqlite3_clear_bindings(stmt_);
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::text(int column) const { return std::string(textView(column)); }

std::string_view Statement::textView(int column) const {
    // The text is asked for before its size, since this call may convert the value and change its
    // byte count.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::string_view(data, static_cast<std::size_t>(size)) : std::string_view();
}

Sqlite Sqlite::open(const std::filesystem::path& file, std::string_view pragmas, std::string_view schema) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::optional<std::filesystem::path> moved;
    const auto setAside = [&] {
        std::filesystem::path target;
        moveAside(file, target);
        moved = target;
    };
    if (lostItsFile(file)) setAside();
    for (int attempt = 0;; ++attempt) {
        if (!std::filesystem::exists(file, ec)) makeWhole(file, schema);
        Sqlite db(openFile(file));
        // A file found damaged must be closed as it was: closing would otherwise copy the log's
        // pages into it and delete the log.
        sqlite3_db_config(db.db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        try {
            // A file the player may not write is opened for reading only: of no use to a store.
            if (sqlite3_db_readonly(db.db_, "main") == 1) throw SqliteError(file.string() + " cannot be written", SQLITE_READONLY);
            db.exec(pragmas);
            {
                Statement check(db.db_, "PRAGMA quick_check");
                if (!check.step() || check.textView(0) != "ok") throw SqliteError("quick check failed", SQLITE_CORRUPT);
            }
            db.exec(schema);
            sqlite3_db_config(db.db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            db.movedAside_ = moved;
            return db;
        } catch (const SqliteError& e) {
            if (attempt > 0 || !e.isDamage()) throw;
        }
        db = Sqlite(nullptr);  // closes the broken file before moving it
        setAside();
    }
}

Sqlite::Sqlite(Sqlite&& other) noexcept : db_(other.db_), movedAside_(std::move(other.movedAside_)) {
    other.db_ = nullptr;
}

Sqlite& Sqlite::operator=(Sqlite&& other) noexcept {
    if (this != &other) {
        // sqlite3_close_v2 accepts null and, while statements remain, puts off the real close
        // until they are finalized.
        sqlite3_close_v2(db_);
        db_ = other.db_;
        movedAside_ = std::move(other.movedAside_);
        other.db_ = nullptr;
    }
    return *this;
}

Sqlite::~Sqlite() { sqlite3_close_v2(db_); }

void Sqlite::exec(std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw SqliteError(text, sqlite3_errcode(db_) & 0xff);
    }
}

// IMMEDIATE takes the write lock now, waiting up to the 2000 ms busy timeout, rather than at the
// first write.
Transaction::Transaction(Sqlite& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!done_) {
        try {
            // A failed rollback is swallowed, as an exception leaving a destructor ends the
            // program.
            db_.exec("ROLLBACK");
        } catch (const SqliteError&) {
        }
    }
}

void Transaction::commit() {
    db_.exec("COMMIT");
    // Set only after COMMIT succeeds, so a failed one is still rolled back.
    done_ = true;
}

}  // namespace ilavi::db
