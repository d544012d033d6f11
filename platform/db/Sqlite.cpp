#include "platform/db/Sqlite.h"

#include <sqlite3.h>

#include <system_error>

namespace ilavi::db {

namespace {

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw SqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"),
                      db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM);
}

sqlite3* openFile(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw SqliteError("open: " + message, rc & 0xff);
    }
    sqlite3_busy_timeout(db, 2000);
    return db;
}

void moveAside(const std::filesystem::path& file, std::filesystem::path& target) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        target = file;
        target += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(target, ec)) break;
    }
    std::filesystem::rename(file, target, ec);
    if (ec) std::filesystem::remove(file, ec);
    // A journal left beside a broken file belongs to it, not to the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        auto side = file;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
}

}  // namespace

bool SqliteError::isDamage() const { return code_ == SQLITE_NOTADB || code_ == SQLITE_CORRUPT; }

Statement::Statement(sqlite3* db, const char* sql) : db_(db), stmt_(nullptr) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail(db, "prepare");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, std::string_view text) {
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
    sqlite3_clear_bindings(stmt_);
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::text(int column) const { return std::string(textView(column)); }

std::string_view Statement::textView(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::string_view(data, static_cast<std::size_t>(size)) : std::string_view();
}

Sqlite Sqlite::open(const std::filesystem::path& file, std::string_view pragmas, std::string_view schema) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::optional<std::filesystem::path> moved;
    for (int attempt = 0;; ++attempt) {
        Sqlite db(openFile(file));
        try {
            db.exec(pragmas);
            {
                Statement check(db.db_, "PRAGMA quick_check");
                if (!check.step() || check.textView(0) != "ok") throw SqliteError("quick check failed", SQLITE_CORRUPT);
            }
            db.exec(schema);
            db.movedAside_ = moved;
            return db;
        } catch (const SqliteError& e) {
            if (attempt > 0 || !e.isDamage()) throw;
        }
        std::filesystem::path target;
        db = Sqlite(nullptr);  // closes the broken file before moving it
        moveAside(file, target);
        moved = target;
    }
}

Sqlite::Sqlite(Sqlite&& other) noexcept : db_(other.db_), movedAside_(std::move(other.movedAside_)) {
    other.db_ = nullptr;
}

Sqlite& Sqlite::operator=(Sqlite&& other) noexcept {
    if (this != &other) {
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

Transaction::Transaction(Sqlite& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.exec("ROLLBACK");
        } catch (const SqliteError&) {
        }
    }
}

void Transaction::commit() {
    db_.exec("COMMIT");
    done_ = true;
}

}  // namespace ilavi::db
