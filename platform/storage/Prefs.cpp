// Stored preferences on SQLite, with every value mirrored in memory so that a read never waits
// on the disk.
//
// The store runs in WAL mode with synchronous=FULL: each write is one appended frame and one
// fsync of the log before the call returns, so it survives the process being killed and also
// a power cut. A rollback journal with FULL would be as safe but costs three or four fsyncs
// per write (journal, database, journal removal), and writes happen on the main thread
// whenever the player flips a setting. WAL's NORMAL level is not enough: it may lose the last
// writes on power loss.
#include "platform/storage/Prefs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <unordered_map>
#include <variant>

namespace fs = std::filesystem;

namespace ilavi {
namespace {

constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kCorruptNotice = "Ayarlar okunamadı; varsayılanlarla başlandı.";
constexpr const char* kUnavailableNotice = "Ayarlar kaydedilemiyor; bu oturumdaki değişiklikler saklanmayacak.";
constexpr const char* kWriteNotice = "Diske yazılamadı (yer kalmamış olabilir); son sonuçlar ve ayarlar saklanmayacak.";

using Value = std::variant<int32_t, std::string>;

// readOnly: the values read, but the file takes no writes (the player may not write it).
enum class LoadResult { ok, corrupt, unavailable, readOnly };

// The file holds something that is not our store: moving it aside and starting over is right.
// Anything else (locked by another copy of the game, no permission, disk errors) says nothing
// about the content, so the file is left alone.
bool meansCorrupt(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
    case SQLITE_ERROR:  // our own SQL only fails like this when the schema is not ours
        return true;
    default:
        return false;
    }
}

void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Keeps the unreadable store for inspection, with its log and shared-memory files renamed to
// match so the three still belong together.
bool moveAside(const fs::path& file) {
    std::string base = file.string() + ".corrupt-" + utcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(file, target, ec);
    if (ec && fs::exists(file, ec)) return false;
    // The log may hold the last writes: it is kept with the file, never deleted. One that cannot
    // be moved leaves the store unusable for this run rather than taken for the fresh store's.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) {
            fs::rename(side, target + suffix, ec);
            if (ec) return false;
        }
    }
    return true;
}

uintmax_t sizeOr0(const fs::path& p) {
    std::error_code ec;
    uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// False for a file we can read that does not start like a database, an empty one included: the
// game makes its store whole before it is in place (Impl::create), so an empty one lost what it
// held. SQLite would delete the log lying next to such a file; judging it first keeps the log
// for the copy that is moved aside.
bool mayBeDatabase(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return true;  // a folder, say: not ours to move
    if (sizeOr0(file) == 0) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // let SQLite say why it cannot be opened
    char magic[16] = {};
    in.read(magic, sizeof magic);
    return in.gcount() == sizeof magic && std::memcmp(magic, "SQLite format 3", sizeof magic) == 0;
}

}  // namespace

struct Prefs::Impl {
    std::unordered_map<std::string, Value> cache;
    // A store that was not there at start is made with its first write: until then there is
    // nothing to read, and a first start has no SQLite to wait for.
    fs::path pendingFile;
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::string notice;
    bool writeFailed = false;
    int lastRc = SQLITE_OK;

    ~Impl() { close(); }

    void close() {
        sqlite3_finalize(put);
        sqlite3_finalize(remove);
        put = remove = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    void logFailure(const char* what, const std::string& key) const {
        std::fprintf(stderr, "ilavi: prefs: %s \"%s\" failed: %s\n", what, key.c_str(),
                     db ? sqlite3_errmsg(db) : "no store");
    }

    bool exec(const char* sql) {
        lastRc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return lastRc == SQLITE_OK;
    }

    // Runs a statement that yields one text row, such as a pragma.
    bool queryText(const char* sql, std::string& out) {
        sqlite3_stmt* stmt = nullptr;
        lastRc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (lastRc == SQLITE_OK) {
            lastRc = sqlite3_step(stmt);
            if (lastRc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                out = text ? reinterpret_cast<const char*>(text) : "";
                lastRc = SQLITE_OK;
            } else if (lastRc == SQLITE_DONE) {
                out.clear();
                lastRc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return lastRc == SQLITE_OK;
    }

    LoadResult failed() {
        LoadResult r = meansCorrupt(lastRc) ? LoadResult::corrupt : LoadResult::unavailable;
        close();
        cache.clear();
        return r;
    }

    LoadResult load(const fs::path& file) {
        if (!mayBeDatabase(file)) {
            lastRc = SQLITE_NOTADB;
            return LoadResult::corrupt;
        }
        // The file is there: found at start, or made whole by create().
        lastRc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (lastRc != SQLITE_OK) return failed();
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // Until the store is known good, closing it must leave it as it was: a close would copy
        // the log's pages into a damaged file and delete the log.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::string check;
        if (!queryText("PRAGMA quick_check", check)) return failed();
        if (check != "ok") {
            lastRc = SQLITE_CORRUPT;
            return failed();
        }
        // A database file is whole pages; a tail cut mid-page can pass the check above. With a
        // non-empty log the file may legitimately lag behind, so only judge it alone.
        std::string pageSize;
        if (!queryText("PRAGMA page_size", pageSize)) return failed();
        uintmax_t page = std::strtoull(pageSize.c_str(), nullptr, 10);
        if (page > 0 && sizeOr0(file.string() + "-wal") == 0 && sizeOr0(file) % page != 0) {
            lastRc = SQLITE_CORRUPT;
            return failed();
        }

        // SQLite opens a file it may not write for reading only: its values are read, no more.
        const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
        if (!readOnly) {
            std::string mode;
            if (!queryText("PRAGMA journal_mode=WAL", mode)) return failed();
            if (mode != "wal") {
                std::fprintf(stderr, "ilavi: prefs: write-ahead log unavailable, using %s journal\n", mode.c_str());
            }
            // fullfsync matters only where fsync alone does not reach the platter (macOS).
            if (!exec("PRAGMA synchronous=FULL; PRAGMA fullfsync=1; PRAGMA checkpoint_fullfsync=1")) return failed();
            if (!exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")) {
                return failed();
            }
        }

        sqlite3_stmt* all = nullptr;
        lastRc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &all, nullptr);
        if (lastRc != SQLITE_OK) return failed();
        while ((lastRc = sqlite3_step(all)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(all, 0)));
            // Values of other kinds can only come from outside the game; they read as missing.
            if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(all, 1);
                if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                    cache[std::move(key)] = static_cast<int32_t>(v);
                }
            } else if (sqlite3_column_type(all, 1) == SQLITE_TEXT) {
                const unsigned char* text = sqlite3_column_text(all, 1);
                int n = sqlite3_column_bytes(all, 1);
                cache[std::move(key)] = std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(n));
            }
        }
        sqlite3_finalize(all);
        if (lastRc != SQLITE_DONE) return failed();
        if (readOnly) {
            close();
            return LoadResult::readOnly;
        }

        lastRc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &put, nullptr);
        if (lastRc != SQLITE_OK) return failed();
        lastRc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr);
        if (lastRc != SQLITE_OK) return failed();
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return LoadResult::ok;
    }

    static int bindText(sqlite3_stmt* stmt, int index, const std::string& s) {
        return sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    // Stores a value, or deletes the key for none; false (logged) when the disk refuses it.
    // Outside a transaction the statement commits, and syncs, when step returns.
    bool store(const std::string& key, const std::optional<Value>& value) {
        sqlite3_stmt* stmt = value ? put : remove;
        int rc = bindText(stmt, 1, key);
        if (rc == SQLITE_OK && value) {
            if (const int32_t* i = std::get_if<int32_t>(&*value)) {
                rc = sqlite3_bind_int(stmt, 2, *i);
            } else {
                rc = bindText(stmt, 2, std::get<std::string>(*value));
            }
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        if (rc != SQLITE_OK) {
            logFailure(value ? "storing" : "deleting", key);
            writeFailed = true;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_OK;
    }

    void remember(const std::string& key, const std::optional<Value>& value) {
        if (value) {
            cache[key] = *value;
        } else {
            cache.erase(key);
        }
    }

    // Makes an empty store at `file` (a rollback journal, synced), closed: whole or not there.
    bool makeEmpty(const fs::path& file) {
        sqlite3* fresh = nullptr;
        lastRc = sqlite3_open_v2(file.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (lastRc == SQLITE_OK) {
            lastRc = sqlite3_exec(fresh,
                                  "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA fullfsync=1;"
                                  "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                                  nullptr, nullptr, nullptr);
        }
        const int closed = sqlite3_close(fresh);
        if (lastRc == SQLITE_OK) lastRc = closed;
        return lastRc == SQLITE_OK;
    }

    // Makes the store that was missing at start, with every value of the session in it; false
    // (logged, and said by writeNotice) when the disk refuses it. The store is made whole under
    // another name and then put in place, so that a process killed meanwhile leaves no store
    // or an empty one that reads, never a file cut short; what a refused attempt left holds
    // nothing, so it goes, and the next write tries again.
    bool create() {
        const fs::path fresh = pendingFile.string() + ".new";
        std::error_code ec;
        const auto removeAll = [&](const fs::path& f) {
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(f.string() + suffix, ec);
        };
        removeAll(fresh);  // left by a run killed while it made the store
        bool made = makeEmpty(fresh);
        if (made) {
            fs::rename(fresh, pendingFile, ec);
            made = !ec;
            if (made) syncDirectory(pendingFile.parent_path());
        }
        auto kept = std::move(cache);
        cache.clear();
        const LoadResult result = made ? load(pendingFile) : LoadResult::unavailable;
        cache = std::move(kept);
        if (result != LoadResult::ok) {
            std::fprintf(stderr, "ilavi: prefs: cannot make the store (%s); keeping values in memory\n",
                         sqlite3_errstr(lastRc));
            close();
            removeAll(fresh);
            if (made) removeAll(pendingFile);  // the empty store made just now
            writeFailed = true;
            return false;
        }
        pendingFile.clear();
        using Change = std::pair<std::string, std::optional<Value>>;
        if (!cache.empty()) commit(std::vector<Change>(cache.begin(), cache.end()));
        return true;
    }
    bool ready() { return db || (!pendingFile.empty() && create()); }

    void write(const std::string& key, const std::optional<Value>& value) {
        if (ready()) store(key, value);
        remember(key, value);
    }

    // One transaction: its commit is the one sync that makes every change durable at once.
    // True when the changes are on disk (or the store lives in memory only); the session holds
    // them either way, unless `dropIfRefused`.
    bool commit(const auto& changes, bool dropIfRefused = false) {
        bool ok = true;
        if (notice == kUnavailableNotice) {
            ok = false;
        } else if (!changes.empty() && (db || !pendingFile.empty())) {
            ok = ready() && exec("BEGIN IMMEDIATE");
            for (const auto& [key, value] : changes) ok = ok && store(key, value);
            if (ok) ok = exec("COMMIT");
            if (!ok && db) {
                std::fprintf(stderr, "ilavi: prefs: %zu values that belong together were not stored: %s\n",
                             changes.size(), sqlite3_errmsg(db));
                exec("ROLLBACK");
                writeFailed = true;
            }
        }
        if (ok || !dropIfRefused)
            for (const auto& [key, value] : changes) remember(key, value);
        return ok;
    }
};

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Prefs::~Prefs() = default;

std::unique_ptr<Prefs> Prefs::open(const std::string& dataDir) {
    auto impl = std::make_unique<Impl>();
    fs::path dir(dataDir);
    std::error_code ec;
    bool dirExisted = fs::is_directory(dir, ec);
    fs::create_directories(dir, ec);
    if (!dirExisted && fs::is_directory(dir, ec)) {
        syncDirectory(dir.has_parent_path() ? dir.parent_path() : fs::path("."));
    }

    fs::path file = dir / kFileName;
    const fs::path log = file.string() + "-wal";
    const bool writable = fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
    const auto unavailable = [&](const char* why) {
        std::fprintf(stderr, "ilavi: prefs: %s, keeping settings in memory\n", why);
        impl->notice = kUnavailableNotice;
        return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
    };
    // Where the log should be lies something else (a folder): SQLite cannot use the store, and
    // nothing here is the game's to move or delete.
    if (fs::exists(log, ec) && !fs::is_regular_file(log, ec)) return unavailable("the store's log is not a file");
    if (!fs::exists(file, ec)) {
        // A log alone holds the last writes of a store whose file is gone; SQLite would delete
        // it as it made the file anew, so it is kept aside first. An empty one holds nothing.
        if (sizeOr0(log) > 0) {
            if (!writable || !moveAside(file)) return unavailable("cannot keep the log of a store that is gone");
            std::fprintf(stderr, "ilavi: prefs: a log without its store was kept aside, starting with defaults\n");
            impl->notice = kCorruptNotice;
        }
        // Nothing stored yet: the store is made at the first write, in a folder that takes one.
        if (!writable) return unavailable(("cannot write in " + dir.string()).c_str());
        impl->pendingFile = file;
        return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
    }
    LoadResult result = impl->load(file);
    if (result == LoadResult::corrupt) {
        std::fprintf(stderr, "ilavi: prefs: store unreadable (%s), starting with defaults\n",
                     sqlite3_errstr(impl->lastRc));
        impl->close();
        impl->cache.clear();
        // The fresh store is made by the first write, as on a first start.
        if (!writable || !moveAside(file)) return unavailable("cannot move the unreadable store aside");
        impl->notice = kCorruptNotice;
        impl->pendingFile = file;
    } else if (result == LoadResult::readOnly) {
        // The player's values hold for the session; nothing of it can be kept, a player key least.
        std::fprintf(stderr, "ilavi: prefs: the store cannot be written, keeping changes in memory\n");
        impl->notice = kUnavailableNotice;
    } else if (result == LoadResult::unavailable) {
        std::fprintf(stderr, "ilavi: prefs: cannot open store (%s), keeping settings in memory\n",
                     sqlite3_errstr(impl->lastRc));
        impl->notice = kUnavailableNotice;
        impl->close();
        impl->cache.clear();
    }
    return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

std::unique_ptr<Prefs> Prefs::openInMemory() {
    return std::unique_ptr<Prefs>(new Prefs(std::make_unique<Impl>()));
}

int32_t Prefs::getInt(const std::string& key) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return 0;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : 0;
}

std::string Prefs::getString(const std::string& key) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

bool Prefs::hasKey(const std::string& key) const { return impl_->cache.count(key) != 0; }

void Prefs::setInt(const std::string& key, int32_t value) { impl_->write(key, value); }

void Prefs::setString(const std::string& key, const std::string& value) { impl_->write(key, value); }

void Prefs::deleteKey(const std::string& key) { impl_->write(key, std::nullopt); }

void Prefs::commit(const Batch& batch) { impl_->commit(batch.changes_); }

bool Prefs::commitOrDrop(const Batch& batch) { return impl_->commit(batch.changes_, true); }

std::string Prefs::openNotice() const { return impl_->notice; }

std::string Prefs::writeNotice() const { return impl_->writeFailed ? kWriteNotice : std::string(); }

bool Prefs::readable() const { return impl_->notice != kUnavailableNotice; }

bool Prefs::persistent() const { return impl_->db != nullptr || !impl_->pendingFile.empty(); }

}  // namespace ilavi
