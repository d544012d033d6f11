/*
 * Builds request addresses from raw text: nodeUrl joins the encoded keys to the base, and
 * withQuery appends encoded parameters. Both encode their parts themselves, so callers must pass
 * keys, names and values unencoded.
 */
#include "platform/db/rest/RestUrl.h"

namespace ilavi::db {

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Bytes from 128 up would be negative in a signed char and index outside kHex; as
        // unsigned, 0xC3 gives 12 and 3, thus %C3.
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

std::string nodeUrl(std::string_view base, const DbPath& path) {
    while (base.ends_with('/')) base.remove_suffix(1);
    std::string url(base);
    if (path.empty()) return url + "/.json";
    for (const auto& key : path) {
        url += '/';
        // A '/' inside a key becomes %2F and cannot start a new level.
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
