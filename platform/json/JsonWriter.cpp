// Escaping is nlohmann-json's, told to replace invalid UTF-8 rather than throw.
#include "platform/json/JsonWriter.h"

#include <nlohmann/json.hpp>

namespace ilavi {

std::string jsonQuote(std::string_view value) {
    try {
        return nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception&) {
        // Not expected with the replacing handler; an empty string is still valid JSON.
        return "\"\"";
    }
}

JsonObject& JsonObject::add(std::string_view name, std::string_view value) { return addRaw(name, jsonQuote(value)); }

JsonObject& JsonObject::add(std::string_view name, bool value) { return addRaw(name, value ? "true" : "false"); }

JsonObject& JsonObject::add(std::string_view name, const JsonObject& value) { return addRaw(name, value.str()); }

JsonObject& JsonObject::addRaw(std::string_view name, std::string_view json) {
    if (!members_.empty()) members_ += ',';
    members_ += jsonQuote(name);
    members_ += ':';
    members_ += json;
    return *this;
}

}  // namespace ilavi
