// A small RAII layer over SQLite for the database's own files (the embedded tree and the
// outbox): a connection that recovers from an unreadable file, and prepared statements
// whose values are always bound as parameters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ilavi::db {

class SqliteError : public std::runtime_error {
public:
    SqliteError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }  // SQLite's primary result code
    // The file is not a database or is damaged, as opposed to busy or out of reach.
    bool isDamage() const;

private:
    int code_;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite.
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, std::int64_t number);
    Statement& bind(int index, double number);
    Statement& bindNull(int index);

    bool step();         // true while there is a row to read
    void run();          // steps a statement that returns no rows, then resets it
    void reset();        // ready to bind and run again

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    std::string_view textView(int column) const;  // valid until the next step or reset

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class Sqlite {
public:
    // Opens (creating it if needed) the file, applies `pragmas` and `schema`, and checks that
    // it reads. A damaged file is moved aside as "<name>.corrupt-<n>", with its log and the
    // other files beside it renamed to match (so is a log whose file is gone or empty), and a
    // fresh one is made in its place; one that is only busy or out of reach is left alone.
    // Throws SqliteError when no usable file can be had.
    static Sqlite open(const std::filesystem::path& file, std::string_view pragmas, std::string_view schema);

    Sqlite(Sqlite&& other) noexcept;
    Sqlite& operator=(Sqlite&& other) noexcept;
    ~Sqlite();

    void exec(std::string_view sql);  // statements without values only
    Statement prepare(const char* sql) { return Statement(db_, sql); }
    sqlite3* handle() const { return db_; }

    // Where the last unreadable file was moved, if open() moved one.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

private:
    explicit Sqlite(sqlite3* db) : db_(db) {}

    sqlite3* db_ = nullptr;
    std::optional<std::filesystem::path> movedAside_;
};

// Syncs a folder's entries, so that a file made or renamed in it stays after a power cut.
void syncFolder(const std::filesystem::path& dir);

// Runs the statements given to it in one transaction; rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Sqlite& db);
    ~Transaction();
    void commit();

private:
    Sqlite& db_;
    bool done_ = false;
};

}  // namespace ilavi::db
