/*
 * Presents one JSON tree as snapshots that share ownership of it, each pointing at its own node
 * inside. Walking to a child makes a new snapshot with the same owner and another pointer, so a
 * child may outlive the snapshot it came from. A missing node points at one shared null value,
 * which lets the other methods use the pointer without a check.
 */
#include "platform/db/DataSnapshot.h"

#include "platform/db/DbPath.h"

#include <charconv>

namespace ilavi {

using json = nlohmann::json;

namespace {

const json& nullJson() {
    static const json null;
    return null;
}

// The member `key` of an object, or the element of an array whose index it spells.
const json* memberOf(const json& node, const std::string& key) {
    if (node.is_object()) {
        const auto it = node.find(key);
        return it == node.end() ? nullptr : &*it;
    }
    if (node.is_array()) {
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
        // The whole key must be a number inside the array: "2x", "-1" and an empty key find
        // nothing.
        if (ec != std::errc{} || end != key.data() + key.size() || index >= node.size()) return nullptr;
        return &node[index];
    }
    return nullptr;
}

}  // namespace

DataSnapshot::DataSnapshot() : node_(&nullJson()) {}

// The node pointer is taken from the owner, which works because owner_ is declared, and so
// initialized, before node_. An empty order leaves order_ unset, and the children then come by
// key.
DataSnapshot::DataSnapshot(std::string key, json value, std::vector<std::string> order)
    : owner_(std::make_shared<const json>(std::move(value))), node_(owner_.get()), key_(std::move(key)) {
    if (!order.empty()) order_ = std::make_shared<const std::vector<std::string>>(std::move(order));
}

DataSnapshot::DataSnapshot(std::shared_ptr<const json> owner, const json* node, std::string key)
    : owner_(std::move(owner)), node_(node ? node : &nullJson()), key_(std::move(key)) {}

std::string DataSnapshot::getRawJsonValue() const {
    // Replaces invalid UTF-8 in strings, where the default handler would throw.
    return node_->dump(-1, ' ', false, json::error_handler_t::replace);
}

std::vector<DataSnapshot> DataSnapshot::children() const {
    std::vector<DataSnapshot> out;
    if (order_) {
        out.reserve(order_->size());
        for (const auto& key : *order_) {
            // A listed key that the node lacks is skipped, so there may be fewer children than
            // keys in the order.
            if (const json* member = memberOf(*node_, key)) out.push_back(DataSnapshot(owner_, member, key));
        }
    } else if (node_->is_object()) {
        out.reserve(node_->size());
        for (auto it = node_->begin(); it != node_->end(); ++it) out.push_back(DataSnapshot(owner_, &*it, it.key()));
    } else if (node_->is_array()) {
        for (std::size_t i = 0; i < node_->size(); ++i) {
            if (!(*node_)[i].is_null()) out.push_back(DataSnapshot(owner_, &(*node_)[i], std::to_string(i)));
        }
    }
    return out;
}

std::size_t DataSnapshot::childrenCount() const {
    // Counts through children() so that keys skipped there are not counted here.
    if (order_) return children().size();
    if (node_->is_object()) return node_->size();
    if (node_->is_array()) {
        std::size_t n = 0;
        for (const auto& element : *node_) n += element.is_null() ? 0 : 1;
        return n;
    }
    return 0;
}

DataSnapshot DataSnapshot::child(std::string_view path) const {
    DbPath parts;
    db::appendPath(parts, path);
    // A path without parts returns this snapshot with its child order; a child further down does
    // not inherit that order.
    if (parts.empty()) return *this;
    const json* node = node_;
    for (const auto& key : parts) {
        // Once a level is missing, node stays null to the end, and the result is a null value
        // under the last key of the path.
        node = node ? memberOf(*node, key) : nullptr;
    }
    return DataSnapshot(owner_, node, parts.back());
}

}  // namespace ilavi
