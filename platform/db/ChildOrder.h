// The order of a node's children by the value of one of their children, as the service
// orders them: missing or null first, then false, true, numbers ascending, strings in byte
// order, objects; equal values by key (byte order).
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ilavi::db {

// 0 missing or null, 1 false, 2 true, 3 number, 4 string, 5 object (or array).
int orderClass(const nlohmann::json* value);

// Whether the child keyed `aKey` whose ordering value is `a` comes before the one keyed `bKey`
// whose value is `b`; a null pointer stands for a missing value.
bool orderedBefore(const nlohmann::json* a, std::string_view aKey, const nlohmann::json* b,
                   std::string_view bKey);

// Which end of the order a limited read keeps: the first N children or the last N.
enum class LimitFrom { First, Last };

// The keys of `parent`'s children ordered by their child `name`, at most `limit` of them taken
// from the start of the order or from its end; either way the keys come in the order. Ties
// at the limit are settled by key, as the order settles them.
// An array parent counts as an object keyed "0", "1", ...; any other value has no children.
std::vector<std::string> orderedChildKeys(const nlohmann::json& parent, std::string_view name,
                                          std::optional<std::size_t> limit = std::nullopt,
                                          LimitFrom from = LimitFrom::First);

}  // namespace ilavi::db
