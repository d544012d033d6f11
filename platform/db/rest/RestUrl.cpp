#include "platform/db/rest/RestUrl.h"

#include <algorithm>
#include <cctype>

namespace ilavi::db {

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string databaseUrlError(std::string_view url) {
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
    if (!secure) {
        const std::string_view name = host.starts_with("[") ? host.substr(0, host.find(']') + 1) : host.substr(0, host.find(':'));
        if (name != "127.0.0.1" && name != "localhost" && name != "[::1]") {
            return "database address must use https";
        }
    }
    return {};
}

std::string nodeUrl(std::string_view base, const DbPath& path) {
    while (base.ends_with('/')) base.remove_suffix(1);
    std::string url(base);
    if (path.empty()) return url + "/.json";
    for (const auto& key : path) {
        url += '/';
        url += percentEncode(key);
    }
    return url + ".json";
}

std::string withQuery(std::string url, const QueryParams& params) {
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [name, value] : params) {
        url += separator;
        url += percentEncode(name);
        url += '=';
        url += percentEncode(value);
        separator = '&';
    }
    return url;
}

}  // namespace ilavi::db
