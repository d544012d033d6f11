/*
 * Checks a body's nesting, parses it, lays the queued writes over the tree and, when the query
 * orders by a child, sorts and cuts the children. The writes go on before the cut, so a waiting
 * record competes for a place within the limit like the others. Failure replies take a separate
 * path that masks, cleans and shortens their text.
 */
#include "platform/db/rest/Reply.h"

#include "platform/db/ChildOrder.h"

namespace ilavi::db {

using json = nlohmann::json;

namespace {

// The service's trees are at most 32 levels deep; much deeper nesting is refused before
// parsing, so that nothing downstream has to walk it.
constexpr int kMaxReplyNesting = 64;

// Counts open brackets outside strings in one pass, without recursion: 64 levels pass, the 65th
// opening bracket ends the scan. Unbalanced text is left for the parser to reject.
bool nestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that the quote in \" does not end the string.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxReplyNesting) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

std::string printable(std::string_view text, std::size_t max) {
    std::string out;
    for (const char ch : text) {
        if (out.size() >= max) {
            out += "...";
            break;
        }
        // Where char is signed, bytes of 128 and up would be negative and pass for control
        // characters; the cast keeps UTF-8 text.
        const auto c = static_cast<unsigned char>(ch);
        out += (c < 32 || c == 127) ? ' ' : ch;
    }
    return out;
}

// Walks down the path, putting an object wherever a step finds something else: 5 written at a/b
// over null gives {"a":{"b":5}}. An empty path replaces the whole value.
void layOver(json& value, const QueuedWrite& write) {
    json* at = &value;
    for (std::size_t i = 0; i < write.path.size(); ++i) {
        if (!at->is_object()) {
            if (write.value.is_null()) return;  // nothing there to remove
            *at = json::object();
        }
        if (i + 1 == write.path.size() && write.value.is_null()) {
            at->erase(write.path[i]);
            return;
        }
        at = &(*at)[write.path[i]];
    }
    *at = write.value;
}

}  // namespace

ReadReply parseReadReply(std::string_view body, std::string key, const DbQuery& query,
                         const std::vector<QueuedWrite>& queued) {
    ReadReply reply;
    if (nestsTooDeep(body)) {
        reply.error = "reply nested too deeply";
        return reply;
    }
    // With false as the third argument, bad text yields a discarded value instead of an exception.
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded()) {
        reply.error = "malformed reply";
        return reply;
    }
    // Only over a node as the service keeps one: an answer of another shape is left as it came.
    if (value.is_object() || value.is_null())
        for (const QueuedWrite& write : queued) layOver(value, write);
    if (value.is_object() && value.empty()) value = nullptr;  // a node without children is none
    reply.ok = true;
    if (!query.orderByChild || !(value.is_object() || value.is_array())) {
        reply.snapshot = DataSnapshot(std::move(key), std::move(value));
        return reply;
    }
    auto order = orderedChildKeys(value, *query.orderByChild, query.limit(), query.limitFrom());
    json kept = json::object();
    for (const auto& childKey : order) {
        // An array's keys are its indexes as text: "2" is read from element 2 and kept as member
        // "2" of an object.
        json& member = value.is_array() ? value[std::stoul(childKey)] : value[childKey];
        kept[childKey] = std::move(member);
    }
    // A json object sorts its members by key, so the query's order has to travel beside it.
    reply.snapshot = DataSnapshot(std::move(key), kept.empty() ? json() : std::move(kept), std::move(order));
    return reply;
}

std::string statusError(long status, std::string_view body, const std::function<std::string(std::string)>& mask) {
    std::string text = "HTTP " + std::to_string(status);
    const json parsed = json::parse(body, nullptr, false);
    std::string detail;
    if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_string()) {
        detail = parsed["error"].get<std::string>();
    } else {
        detail = std::string(body);
    }
    detail = printable(mask(std::move(detail)), 160);
    return detail.empty() ? text : text + ": " + detail;
}

}  // namespace ilavi::db
