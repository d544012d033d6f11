#include "platform/db/DatabaseUrl.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ilavi::db {

std::string databaseUrlError(std::string_view url, std::string_view plainOrigin) {
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string_view rest;
    bool secure = false;
    if (lower.starts_with("https://")) {
        rest = std::string_view(lower).substr(8);
        secure = true;
    } else if (lower.starts_with("http://")) {
        rest = std::string_view(lower).substr(7);
    } else {
        return "database address must start with https://";
    }
    if (rest.find_first_of("?#@ ") != std::string_view::npos ||
        std::any_of(rest.begin(), rest.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return "database address must be a plain https address";
    const std::string_view host = rest.substr(0, rest.find('/'));
    if (host.empty()) return "database address has no host";
    std::string origin(plainOrigin);
    std::transform(origin.begin(), origin.end(), origin.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool pageOwn = origin.starts_with("http://") && lower.starts_with(origin) &&
                         (lower.size() == origin.size() || lower[origin.size()] == '/');
    if (!secure && !pageOwn) {
        const std::string_view name = host.starts_with("[") ? host.substr(0, host.find(']') + 1) : host.substr(0, host.find(':'));
        if (name != "127.0.0.1" && name != "localhost" && name != "[::1]") {
            return "database address must use https";
        }
    }
    return {};
}

}  // namespace ilavi::db
