#include "platform/db/local/NodeStore.h"

#include "platform/db/ChildOrder.h"

#include <algorithm>
#include <unordered_map>

namespace ilavi::db {

using json = nlohmann::json;

namespace {

// FULL: a write is in the log on disk when it returns, power cut or not (NORMAL syncs only at
// checkpoints, so the last writes could go). Writes are few: a result, a rename, on a worker.
constexpr const char* kPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";

// parent: where the node hangs, its parent's path with a '/' after every key: "/" for the
// root's children, "/a/b/" for the children of a/b. All rows below a node then share one
// prefix and read as one index range. A root that holds a plain value is the row ('#', '#'),
// outside every range.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS nodes(
  parent TEXT NOT NULL,
  key TEXT NOT NULL,
  leaf TEXT,
  PRIMARY KEY(parent, key)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS sortkeys(
  parent TEXT NOT NULL,
  name TEXT NOT NULL,
  key TEXT NOT NULL,
  class INTEGER NOT NULL,
  v,
  PRIMARY KEY(parent, name, key)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sortkeys_order ON sortkeys(parent, name, class, v, key);
CREATE TABLE IF NOT EXISTS sortnames(name TEXT PRIMARY KEY) WITHOUT ROWID;
)";

constexpr const char* kRootLeaf = "#";

// The parent column of the children of the node made of the first `levels` keys of `path`.
std::string dirOf(const DbPath& path, std::size_t levels) {
    // For the path a/b, levels 0 gives "/", 1 gives "/a/" and 2 gives "/a/b/". `levels` must not
    // exceed path.size().
    std::string text = "/";
    for (std::size_t i = 0; i < levels; ++i) {
        text += path[i];
        text += '/';
    }
    return text;
}

// Every row below the node whose children hang at `dir`: parent starts with dir ('0' is the
// character after '/').
void bindBelow(Statement& statement, const std::string& dir) {
    std::string end = dir;
    // `dir` ends in '/', so "/a/" gives the range from "/a/" up to but without "/a0". It holds
    // "/a/" and "/a/b/", but not "/ab/" or "/a0/". This relies on SQLite's default bytewise text
    // order.
    end.back() = '0';
    statement.bind(1, dir).bind(2, end);
}

// Invalid UTF-8 becomes the replacement character; with the default handler dump() would throw in
// the middle of set().
std::string leafText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Parsing without exceptions: a leaf whose text is not valid JSON reads as null and does not stop
// the read of the nodes around it.
json parseLeaf(std::string_view text) {
    auto value = json::parse(text, nullptr, false);
    return value.is_discarded() ? json() : value;
}

}  // namespace

NodeStore::NodeStore(const std::filesystem::path& file, std::vector<std::string> indexOn)
    : db_(Sqlite::open(file, kPragmas, kSchema)),
      indexOn_(std::move(indexOn)),
      findNode_(db_.handle(), "SELECT leaf FROM nodes WHERE parent = ?1 AND key = ?2"),
      insertNode_(db_.handle(), "INSERT OR REPLACE INTO nodes(parent, key, leaf) VALUES(?1, ?2, ?3)"),
      makeInterior_(db_.handle(), "UPDATE nodes SET leaf = NULL WHERE parent = ?1 AND key = ?2"),
      deleteNode_(db_.handle(), "DELETE FROM nodes WHERE parent = ?1 AND key = ?2"),
      deleteBelow_(db_.handle(), "DELETE FROM nodes WHERE parent >= ?1 AND parent < ?2"),
      deleteSortBelow_(db_.handle(), "DELETE FROM sortkeys WHERE parent >= ?1 AND parent < ?2"),
      anyChild_(db_.handle(), "SELECT 1 FROM nodes WHERE parent = ?1 LIMIT 1"),
      readBelow_(db_.handle(),
                 "SELECT parent, key, leaf FROM nodes WHERE parent >= ?1 AND parent < ?2 ORDER BY parent, key"),
      upsertSort_(db_.handle(), "INSERT OR REPLACE INTO sortkeys(parent, name, key, class, v) VALUES(?1, ?2, ?3, ?4, ?5)"),
      deleteSort_(db_.handle(), "DELETE FROM sortkeys WHERE parent = ?1 AND name = ?2 AND key = ?3"),
      orderedKeys_(db_.handle(),
                   "SELECT key FROM sortkeys WHERE parent = ?1 AND name = ?2 ORDER BY class, v, key LIMIT ?3"),
      // The index read backwards from the end, then turned round into the order.
      lastKeys_(db_.handle(),
                "SELECT key FROM (SELECT key, class, v FROM sortkeys WHERE parent = ?1 AND name = ?2 "
                "ORDER BY class DESC, v DESC, key DESC LIMIT ?3) ORDER BY class, v, key") {
    std::sort(indexOn_.begin(), indexOn_.end());
    indexOn_.erase(std::unique(indexOn_.begin(), indexOn_.end()), indexOn_.end());
    std::erase_if(indexOn_, [](const std::string& name) { return !keyError(name).empty(); });
    matchIndexedNames();
}

void NodeStore::matchIndexedNames() {
    std::vector<std::string> held;
    {
        Statement names(db_.handle(), "SELECT name FROM sortnames ORDER BY name");
        while (names.step()) held.push_back(names.text(0));
    }
    if (held == indexOn_) return;
    Transaction transaction(db_);
    // A name indexed no more: its rows would go stale under later writes, so they go now.
    for (const auto& name : held) {
        if (isIndexed(name)) continue;
        Statement(db_.handle(), "DELETE FROM sortkeys WHERE name = ?1").bind(1, name).run();
        Statement(db_.handle(), "DELETE FROM sortnames WHERE name = ?1").bind(1, name).run();
    }
    // A name new to the file (or a file from before the names were noted) gets a row for
    // every node, as the writes would have made them.
    for (const auto& name : indexOn_) {
        if (std::binary_search(held.begin(), held.end(), name)) continue;
        Statement(db_.handle(), "DELETE FROM sortkeys WHERE name = ?1").bind(1, name).run();
        Statement every(db_.handle(), "SELECT parent, key, leaf IS NULL FROM nodes WHERE parent <> ?1");
        every.bind(1, kRootLeaf);
        while (every.step()) {
            const std::string parent = every.text(0), key = every.text(1);
            json shape;
            if (every.integer(2) != 0) {
                shape = json::object();
                findNode_.bind(1, parent + key + "/").bind(2, name);
                if (findNode_.step()) shape[name] = findNode_.isNull(0) ? json::object() : parseLeaf(findNode_.textView(0));
                findNode_.reset();
            }
            insertSortRow(parent, name, key, shape);
        }
        Statement(db_.handle(), "INSERT INTO sortnames(name) VALUES(?1)").bind(1, name).run();
    }
    transaction.commit();
}

bool NodeStore::isIndexed(const std::string& name) const {
    return std::binary_search(indexOn_.begin(), indexOn_.end(), name);
}

void NodeStore::set(const DbPath& path, const json& value) {
    Transaction transaction(db_);
    const std::size_t n = path.size();
    if (n == 0) {
        // The root has no row of its own unless it holds a plain value, so replacing it empties
        // both tables. A null value leaves them empty.
        db_.exec("DELETE FROM nodes; DELETE FROM sortkeys;");
        if (value.is_object()) {
            insertTree("/", value);
        } else if (!value.is_null()) {
            insertNode_.bind(1, kRootLeaf).bind(2, kRootLeaf).bind(3, leafText(value)).run();
        }
        transaction.commit();
        return;
    }

    const std::string node = dirOf(path, n);
    const std::string parent = dirOf(path, n - 1);
    // insertTree() only adds rows, so children missing from the new value would survive without
    // these deletes. The node's own sort rows hang at `parent`, outside the range, and are left to
    // refreshSortRows() below.
    deleteNode_.bind(1, parent).bind(2, path.back()).run();
    bindBelow(deleteBelow_, node);
    deleteBelow_.run();
    bindBelow(deleteSortBelow_, node);
    deleteSortBelow_.run();

    if (!value.is_null()) {
        // get() looks for a plain root value first, so a leftover one would hide the new node.
        deleteNode_.bind(1, kRootLeaf).bind(2, kRootLeaf).run();
        // Every ancestor becomes a node with children; one that held a plain value loses it.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const std::string above = dirOf(path, i);
            findNode_.bind(1, above).bind(2, path[i]);
            const bool exists = findNode_.step();
            // A NULL leaf column marks a node with children; text there means a plain value.
            const bool isLeaf = exists && !findNode_.isNull(0);
            findNode_.reset();
            if (!exists) {
                insertNode_.bind(1, above).bind(2, path[i]).bindNull(3).run();
            } else if (isLeaf) {
                makeInterior_.bind(1, above).bind(2, path[i]).run();
            }
        }
        if (value.is_object()) {
            // The node's own row is written here because insertTree() writes only what lies below
            // it.
            insertNode_.bind(1, parent).bind(2, path.back()).bindNull(3).run();
            insertTree(node, value);
        } else {
            insertNode_.bind(1, parent).bind(2, path.back()).bind(3, leafText(value)).run();
        }
    } else {
        // Parents left empty vanish, from the nearest one up.
        for (std::size_t i = n - 1; i-- > 0;) {
            anyChild_.bind(1, dirOf(path, i + 1));
            const bool hasChild = anyChild_.step();
            anyChild_.reset();
            if (hasChild) break;
            deleteNode_.bind(1, dirOf(path, i)).bind(2, path[i]).run();
        }
    }
    // A change can alter the sort rows of the nodes above it. With "score" indexed, writing 7 to
    // s/p/score refreshes p under "/s/", whose row for "score" becomes class 3 with v 7. This runs
    // last, since it reads the rows written above.
    for (std::size_t i = 0; i < n; ++i) refreshSortRows(dirOf(path, i), path[i]);
    transaction.commit();
}

void NodeStore::insertTree(const std::string& parent, const json& object) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const json& child = it.value();
        if (child.is_object()) {
            insertNode_.bind(1, parent).bind(2, it.key()).bindNull(3).run();
        } else {
            // Anything but an object is stored whole, so an array is a single row and its elements
            // have no paths of their own.
            insertNode_.bind(1, parent).bind(2, it.key()).bind(3, leafText(child)).run();
        }
        insertSortRows(parent, it.key(), child);
        if (child.is_object()) insertTree(parent + it.key() + "/", child);
    }
}

void NodeStore::insertSortRows(const std::string& parent, const std::string& key, const json& value) {
    for (const auto& name : indexOn_) insertSortRow(parent, name, key, value);
}

void NodeStore::insertSortRow(const std::string& parent, const std::string& name, const std::string& key,
                              const json& value) {
    const json* child = nullptr;
    if (value.is_object()) {
        const auto it = value.find(name);
        if (it != value.end()) child = &*it;
    }
    const int cls = orderClass(child);
    upsertSort_.bind(1, parent).bind(2, name).bind(3, key).bind(4, std::int64_t{cls});
    if (cls == 3 && child->is_number_integer()) {
        upsertSort_.bind(5, child->get<std::int64_t>());
    } else if (cls == 3) {
        upsertSort_.bind(5, child->get<double>());
    } else if (cls == 4) {
        upsertSort_.bind(5, child->get_ref<const std::string&>());
    } else {
        upsertSort_.bindNull(5);
    }
    upsertSort_.run();
}

void NodeStore::refreshSortRows(const std::string& parent, const std::string& key) {
    if (indexOn_.empty()) return;
    findNode_.bind(1, parent).bind(2, key);
    const bool exists = findNode_.step();
    const bool isLeaf = exists && !findNode_.isNull(0);
    findNode_.reset();
    if (!exists) {
        // Rows left behind for a vanished node would make ordered() list its key with a null
        // value.
        for (const auto& name : indexOn_) deleteSort_.bind(1, parent).bind(2, name).bind(3, key).run();
        return;
    }
    // Only the indexed children matter here, so read just those instead of the whole node.
    json shape = json::object();
    if (!isLeaf) {
        const std::string node = parent + key + "/";
        for (const auto& name : indexOn_) {
            findNode_.bind(1, node).bind(2, name);
            // An indexed child that has children itself is represented by an empty object:
            // insertSortRows() stores a value for numbers and strings only.
            if (findNode_.step()) shape[name] = findNode_.isNull(0) ? json::object() : parseLeaf(findNode_.textView(0));
            findNode_.reset();
        }
    }
    insertSortRows(parent, key, isLeaf ? json() : shape);
}

json NodeStore::readNode(const std::string& parent, const std::string& key) {
    findNode_.bind(1, parent).bind(2, key);
    if (!findNode_.step()) {
        findNode_.reset();
        return nullptr;
    }
    const bool isLeaf = !findNode_.isNull(0);
    // The leaf is parsed before the reset, because the text view points into the statement's
    // current row.
    json leaf = isLeaf ? parseLeaf(findNode_.textView(0)) : json();
    findNode_.reset();
    return isLeaf ? leaf : readTree(parent + key + "/");
}

json NodeStore::readTree(const std::string& dir) {
    json result = json::object();
    // Rows come ordered by parent, and a node's own row sorts before its children's.
    std::unordered_map<std::string, json*> byPath{{dir, &result}};
    bindBelow(readBelow_, dir);
    while (readBelow_.step()) {
        const auto at = byPath.find(readBelow_.text(0));
        if (at == byPath.end()) continue;
        const std::string childKey = readBelow_.text(1);
        json& child = (*at->second)[childKey];
        if (readBelow_.isNull(2)) {
            child = json::object();
            // With dir "/a/", the row ("/a/", b, NULL) registers "/a/b/", and the later row
            // ("/a/b/", c, 1) finds b through it. The pointers stay valid while siblings are
            // added, since the library's default object is a std::map.
            byPath.emplace(at->first + childKey + "/", &child);
        } else {
            child = parseLeaf(readBelow_.textView(2));
        }
    }
    readBelow_.reset();
    return result.empty() ? json() : result;
}

json NodeStore::get(const DbPath& path) {
    if (!path.empty()) return readNode(dirOf(path, path.size() - 1), path.back());
    json root = readNode(kRootLeaf, kRootLeaf);
    return root.is_null() ? readTree("/") : root;
}

NodeStore::Ordered NodeStore::ordered(const DbPath& path, const std::string& name, std::optional<std::size_t> limit,
                                     LimitFrom from) {
    Ordered out;
    if (!isIndexed(name)) {
        json all = get(path);
        out.order = orderedChildKeys(all, name, limit, from);
        for (const auto& key : out.order) out.value[key] = std::move(all[key]);
        return out;
    }
    const std::string node = dirOf(path, path.size());
    Statement& keys = from == LimitFrom::Last ? lastKeys_ : orderedKeys_;
    keys.bind(1, node).bind(2, name).bind(3, limit ? static_cast<std::int64_t>(*limit) : std::int64_t{-1});
    while (keys.step()) out.order.push_back(keys.text(0));
    keys.reset();
    for (const auto& key : out.order) out.value[key] = readNode(node, key);
    return out;
}

}  // namespace ilavi::db
