/*
 * Sorts the keys of a node's children by one value inside each child. orderClass() ranks the kinds
 * of value, orderedBefore() settles order within a kind and then by key, and orderedChildKeys()
 * sorts pointers into the parent with it, so no JSON values are copied.
 */
#include "platform/db/ChildOrder.h"

#include <algorithm>

namespace ilavi::db {

using json = nlohmann::json;

int orderClass(const json* value) {
    if (value == nullptr) return 0;
    switch (value->type()) {
        case json::value_t::null: return 0;
        case json::value_t::boolean: return value->get<bool>() ? 2 : 1;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return 3;
        case json::value_t::string: return 4;
        default: return 5;
    }
}

bool orderedBefore(const json* a, std::string_view aKey, const json* b, std::string_view bKey) {
    const int ca = orderClass(a);
    const int cb = orderClass(b);
    if (ca != cb) return ca < cb;
    // Numbers compare by value across integer and floating forms; strings by bytes.
    if (ca == 3 || ca == 4) {
        // Testing both directions finds equality: 2 and 2.0 are neither less nor greater, so the
        // key decides. Values in the other classes go straight to the key.
        if (*a < *b) return true;
        if (*b < *a) return false;
    }
    // Keys compare as text, so on a tie "10" comes before "9".
    return aKey < bKey;
}

namespace {

const json* childOf(const json& record, std::string_view name) {
    // A child that is not an object has no named value and sorts with the missing ones.
    if (!record.is_object()) return nullptr;
    const auto it = record.find(name);
    return it == record.end() ? nullptr : &*it;
}

}  // namespace

std::vector<std::string> orderedChildKeys(const json& parent, std::string_view name,
                                          std::optional<std::size_t> limit, LimitFrom from) {
    struct Entry {
        std::string key;
        const json* value;
    };
    std::vector<Entry> entries;
    if (parent.is_object()) {
        entries.reserve(parent.size());
        for (auto it = parent.begin(); it != parent.end(); ++it) entries.push_back({it.key(), childOf(it.value(), name)});
    } else if (parent.is_array()) {
        for (std::size_t i = 0; i < parent.size(); ++i) {
            // Null elements are left out but the others keep their index: [5, null, 7] gives the
            // keys "0" and "2".
            if (!parent[i].is_null()) entries.push_back({std::to_string(i), childOf(parent[i], name)});
        }
    }
    const auto before = [](const Entry& x, const Entry& y) { return orderedBefore(x.value, x.key, y.value, y.key); };
    const auto after = [&](const Entry& x, const Entry& y) { return before(y, x); };
    // A limit above the number of children is cut down to it, which keeps the cut iterator in
    // range.
    const std::size_t n = std::min(entries.size(), limit.value_or(entries.size()));
    const auto cut = entries.begin() + static_cast<std::ptrdiff_t>(n);
    // The last N are the first N of the reversed order, turned round again.
    if (from == LimitFrom::Last) {
        // For values 1, 2, 3, 4 and a limit of 2, this puts 4, 3 in front and the reversal makes
        // them 3, 4. partial_sort is not stable, but distinct keys leave no ties.
        std::partial_sort(entries.begin(), cut, entries.end(), after);
        std::reverse(entries.begin(), cut);
    } else {
        std::partial_sort(entries.begin(), cut, entries.end(), before);
    }
    std::vector<std::string> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) keys.push_back(std::move(entries[i].key));
    return keys;
}

}  // namespace ilavi::db
