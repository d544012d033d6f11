/*
 * Turns text into lists of keys and back, and checks keys, paths and values before they are used
 * in the tree. keyError holds the rules for one key; pathError applies them along a path, and
 * prepareValue applies them to the member names inside a value. Errors come back as text, empty
 * for success, and checking stops at the first one.
 */
#include "platform/db/DbPath.h"

#include <cmath>

namespace ilavi::db {

void appendPath(DbPath& path, std::string_view parts) {
    while (!parts.empty()) {
        // With no slash left, find gives npos and substr takes the whole rest, so "a/b" yields a,
        // then b, and the loop stops.
        const auto slash = parts.find('/');
        const auto part = parts.substr(0, slash);
        if (!part.empty()) path.emplace_back(part);
        if (slash == std::string_view::npos) break;
        parts.remove_prefix(slash + 1);
    }
}

bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        // C0 and C1 could only begin overlong forms, so two-byte leads start at C2. For the bytes
        // E2 82 AC, cp goes 0x02, 0x82, 0x20AC.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its extra bytes must all lie before end, which keeps p[i] in range
        // below.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        p += extra + 1;
    }
    return true;
}

std::string keyError(std::string_view key) {
    if (key.empty()) return "empty key";
    if (key.size() > kMaxKeyBytes) return "key longer than 768 bytes";
    for (const char ch : key) {
        // Unsigned, because bytes of 0x80 and up can be negative as char and would then count as
        // control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c == 127) return "control character in a key";
        switch (c) {
            case '.': case '$': case '#': case '[': case ']': case '/':
                return std::string("'") + ch + "' in a key";
            default:
                break;
        }
    }
    if (!isValidUtf8(key)) return "key is not UTF-8";
    return {};
}

std::string pathError(const DbPath& path) {
    if (path.size() > kMaxDepth) return "path deeper than 32 levels";
    for (const auto& key : path) {
        if (auto error = keyError(key); !error.empty()) return error;
    }
    return {};
}

std::string pathText(const DbPath& path) {
    if (path.empty()) return "/";
    std::string text;
    for (const auto& key : path) {
        text += '/';
        text += key;
    }
    return text;
}

bool pathsOverlap(const DbPath& a, const DbPath& b) {
    // The root has no keys to compare, so it overlaps every path; a/b and a/c part at index 1.
    const auto n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

std::string prepareValue(DbWriteValue& value, std::size_t levelsLeft) {
    using json = DbWriteValue;
    switch (value.type()) {
        case json::value_t::string:
            return isValidUtf8(value.get_ref<const std::string&>()) ? "" : "text is not UTF-8";
        case json::value_t::number_float:
            return std::isfinite(value.get<double>()) ? "" : "number is not finite";
        case json::value_t::array: {
            json object = json::object();
            for (std::size_t i = 0; i < value.size(); ++i) object[std::to_string(i)] = std::move(value[i]);
            value = std::move(object);
            // The same levelsLeft is passed on, since the array and the object it became are one
            // level. An empty array ends as null this way.
            return prepareValue(value, levelsLeft);
        }
        case json::value_t::object: {
            // An empty object passes at zero levels: the loop below does not run, so levelsLeft -
            // 1 cannot wrap.
            if (levelsLeft == 0 && !value.empty()) return "value nested deeper than 32 levels";
            for (auto it = value.begin(); it != value.end();) {
                if (auto error = keyError(it.key()); !error.empty()) return error;
                if (auto error = prepareValue(it.value(), levelsLeft - 1); !error.empty()) return error;
                // The null test follows the recursion, so {"a":{"b":null}} loses b, then a, and
                // becomes null itself. An error leaves earlier members already changed.
                it = it.value().is_null() ? value.erase(it) : std::next(it);
            }
            if (value.empty()) value = nullptr;
            return {};
        }
        default:
            return {};
    }
}

}  // namespace ilavi::db
