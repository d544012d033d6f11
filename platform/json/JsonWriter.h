// Writes plain records as compact JSON: members in the order they are added, no whitespace,
// standard escaping. Never throws: bytes that are not valid UTF-8 become U+FFFD.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace ilavi {

// `value` as a JSON string literal, quotes included. Non-ASCII text stays as UTF-8.
std::string jsonQuote(std::string_view value);

// One JSON object, built member by member:
//   JsonObject().add("username", name).add("score", 10).add("time", 12345).str()
//   == {"username":"Ali","score":10,"time":12345}
// A record's member names are distinct; adding a name twice writes it twice.
class JsonObject {
public:
    JsonObject& add(std::string_view name, std::string_view value);
    JsonObject& add(std::string_view name, const char* value) { return add(name, std::string_view(value ? value : "")); }
    JsonObject& add(std::string_view name, const std::string& value) { return add(name, std::string_view(value)); }
    JsonObject& add(std::string_view name, bool value);
    JsonObject& add(std::string_view name, const JsonObject& value);
    JsonObject& add(std::string_view name, char value) = delete;  // a letter or a number? say which

    template <std::integral T>
        requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    JsonObject& add(std::string_view name, T value) {
        return addRaw(name, std::to_string(value));
    }

    JsonObject& addNull(std::string_view name) { return addRaw(name, "null"); }

    // The object's text, e.g. "{}" when nothing was added.
    std::string str() const { return "{" + members_ + "}"; }

private:
    JsonObject& addRaw(std::string_view name, std::string_view json);
    std::string members_;
};

}  // namespace ilavi
