// The embedded database's tree in one SQLite file. Every node is a row (where it hangs, key,
// value for a leaf); for each indexed child name, every node also has a row with the class
// and value of that child, indexed, so that an ordered, limited read of a node with many
// children touches only the rows it returns. Synchronous: one thread uses a store at a time.
#pragma once

#include "platform/db/ChildOrder.h"
#include "platform/db/DbPath.h"
#include "platform/db/Sqlite.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ilavi::db {

class NodeStore {
public:
    // Throws SqliteError when the file cannot be opened even after moving a broken one aside.
    NodeStore(const std::filesystem::path& file, std::vector<std::string> indexOn);

    // Replaces the node at `path` with `value` (prepared, see prepareValue); null removes it,
    // and parents left without children go with it.
    void set(const DbPath& path, const nlohmann::json& value);

    // The node at `path` with everything below it; null when there is none.
    nlohmann::json get(const DbPath& path);

    struct Ordered {
        nlohmann::json value;            // an object of the children returned, or null
        std::vector<std::string> order;  // their keys in order
    };
    // The children of `path` ordered by their child `name`, at most `limit` of them from the
    // start of the order or from its end; in the order either way.
    Ordered ordered(const DbPath& path, const std::string& name, std::optional<std::size_t> limit,
                    LimitFrom from = LimitFrom::First);

    const std::optional<std::filesystem::path>& movedAside() const { return db_.movedAside(); }

private:
    bool isIndexed(const std::string& name) const;
    // Makes the file's sort rows those of the names indexed now (the file notes which it
    // holds): a name new to it gets a row for every node, one left out loses its rows.
    void matchIndexedNames();
    void insertTree(const std::string& parent, const nlohmann::json& object);
    void insertSortRows(const std::string& parent, const std::string& key, const nlohmann::json& value);
    void insertSortRow(const std::string& parent, const std::string& name, const std::string& key,
                       const nlohmann::json& value);
    void refreshSortRows(const std::string& parent, const std::string& key);
    nlohmann::json readNode(const std::string& parent, const std::string& key);
    nlohmann::json readTree(const std::string& dir);

    Sqlite db_;
    std::vector<std::string> indexOn_;
    Statement findNode_, insertNode_, makeInterior_, deleteNode_, deleteBelow_, deleteSortBelow_;
    Statement anyChild_, readBelow_, upsertSort_, deleteSort_, orderedKeys_, lastKeys_;
};

}  // namespace ilavi::db
