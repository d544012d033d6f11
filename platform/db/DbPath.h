// Keys and paths of the database tree: splitting, checking, joining, and preparing a value
// for writing the way the service stores it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace ilavi {

// A node's address: one key per level below the root (empty = the root).
using DbPath = std::vector<std::string>;

// A value on its way to be written: its members keep the order they were given in, which is
// the order they are sent in.
using DbWriteValue = nlohmann::ordered_json;

namespace db {

inline constexpr std::size_t kMaxKeyBytes = 768;
// Paths, including the keys inside a written value, are less than 32 levels deep.
inline constexpr std::size_t kMaxDepth = 31;

// Splits "a/b/c" into its parts; empty parts ("a//b", a leading or trailing '/') are dropped.
void appendPath(DbPath& path, std::string_view parts);

// Why `key` cannot be a key (1 to 768 bytes of UTF-8, no . $ # [ ] / nor control
// characters), or an empty string when it can.
std::string keyError(std::string_view key);

// The first bad key of `path`, or a path too deep; empty when the whole path is usable.
std::string pathError(const DbPath& path);

// "/a/b" for the path a, b and "/" for the root, for messages and logs.
std::string pathText(const DbPath& path);

// True when one of the two paths lies inside the other (or they are equal).
bool pathsOverlap(const DbPath& a, const DbPath& b);

bool isValidUtf8(std::string_view text);

// Brings a value into the form the tree stores, in place: members set to null and objects
// left empty are dropped (an empty result is null, which removes), arrays become objects
// keyed "0", "1", ... Returns why the value cannot be stored (a bad member key, text that is
// not UTF-8, a number that is not finite, nesting deeper than `levelsLeft`), or "".
std::string prepareValue(DbWriteValue& value, std::size_t levelsLeft);

}  // namespace db
}  // namespace ilavi
