// The value of one node as a read found it: its key, its JSON value and its children, in
// the order the read delivers them.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ilavi {

class DataSnapshot {
public:
    DataSnapshot();  // a missing node without a key
    // `order`, when given, is the order of the children (an ordered query's); otherwise the
    // children come by key.
    DataSnapshot(std::string key, nlohmann::json value, std::vector<std::string> order = {});

    const std::string& key() const { return key_; }
    bool exists() const { return !node_->is_null(); }
    const nlohmann::json& value() const { return *node_; }
    std::string getRawJsonValue() const;  // "null" for a missing node

    // Children in delivery order: an ordered query's order, otherwise by key. Each shares
    // this snapshot's data, so walking them copies nothing.
    std::vector<DataSnapshot> children() const;
    std::size_t childrenCount() const;
    bool hasChildren() const { return childrenCount() > 0; }

    // The node at a relative path ("time", "a/b"); a missing one has a null value.
    DataSnapshot child(std::string_view path) const;
    bool hasChild(std::string_view path) const { return child(path).exists(); }

private:
    DataSnapshot(std::shared_ptr<const nlohmann::json> owner, const nlohmann::json* node, std::string key);

    std::shared_ptr<const nlohmann::json> owner_;
    const nlohmann::json* node_;
    std::string key_;
    std::shared_ptr<const std::vector<std::string>> order_;
};

}  // namespace ilavi
