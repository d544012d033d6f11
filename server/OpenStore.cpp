// Picks the store a URL names.
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"
#include "server/Store.h"

#include <cstdio>
#include <stdexcept>

namespace ilavi::board {

// Chooses by the start of `url`: "sqlite:" opens a file, either PostgreSQL scheme is handed on
// whole, and anything else throws. A SqliteError or StoreUnavailable met while opening is thrown
// again as a runtime_error that says which store failed.
std::unique_ptr<Store> openStore(const std::string& url, const std::filesystem::path& dataDir) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (url.rfind(kSqlite, 0) == 0) {
        std::filesystem::path file = url.substr(kSqlite.size());
        // A bare "sqlite:" leaves an empty path, so the file becomes board.sqlite in `dataDir`.
        if (file.empty()) file = dataDir / "board.sqlite";
        try {
            auto store = std::make_unique<SqliteStore>(file);
            if (const auto& moved = store->movedAside()) {
                std::fprintf(stderr, "ilavi-board: %s could not be read; it was moved to %s and a new store begun\n",
                             file.string().c_str(), moved->string().c_str());
            }
            return store;
        } catch (const db::SqliteError& e) {
            throw std::runtime_error("cannot open the store " + file.string() + ": " + e.what());
        }
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        try {
            return std::make_unique<PostgresStore>(url);
        } catch (const StoreUnavailable& e) {
            throw std::runtime_error(std::string("cannot open the PostgreSQL store: ") + e.what());
        }
    }
    throw std::runtime_error("the store is sqlite:PATH or postgresql://..., not " + url.substr(0, url.find(':')));
}

}  // namespace ilavi::board
