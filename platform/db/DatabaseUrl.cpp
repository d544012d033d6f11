/*
 * Judges an address by its text alone, without resolving or contacting anything. The text is
 * lowercased, stripped of its scheme, searched for forbidden characters and cut at the first slash
 * to get the host; only then is it decided whether plain http will do. The first check that fails
 * gives the answer, which databaseUrlError puts into words.
 */
#include "platform/db/DatabaseUrl.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ilavi::db {

namespace {

std::string lowered(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// One to five decimal digits, so a colon with nothing after it is no port.
bool digits(std::string_view s) {
    return !s.empty() && s.size() <= 5 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "name", "name:port", "[v6]" or "[v6]:port", each part made of what it may hold: whatever
// follows a bracketed address or a name but a port would be read as another host by someone.
bool isHost(std::string_view host, std::string_view& name) {
    std::string_view port;
    bool hasPort = false;
    if (host.starts_with("[")) {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return false;
        // The brackets stay in the name, because the caller compares it with "[::1]". For
        // "[::1]:8080" the name is "[::1]" and the port "8080".
        name = host.substr(0, close + 1);
        const std::string_view inside = name.substr(1, name.size() - 2);
        if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](unsigned char c) {
                return std::isxdigit(c) || c == ':' || c == '.';
            }))
            return false;
        const std::string_view after = host.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return false;
            hasPort = true;
            port = after.substr(1);
        }
    } else {
        // Cuts at the first colon, so "a:1:2" leaves the port "1:2", which fails as digits, and a
        // v6 address without brackets such as "::1" leaves an empty name.
        const auto colon = host.find(':');
        name = host.substr(0, colon);
        if (colon != std::string_view::npos) {
            hasPort = true;
            port = host.substr(colon + 1);
        }
        // Letters, digits, '-', '_', '.', and the bytes of a name in another script.
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c >= 0x80;
            }))
            return false;
    }
    return !hasPort || digits(port);
}

}  // namespace

UrlProblem databaseUrlProblem(std::string_view url, std::string_view plainOrigin) {
    // The views rest, host and name point into this string, so it must stay alive and unchanged
    // until the end.
    const std::string lower = lowered(url);
    std::string_view rest;
    bool secure = false;
    if (lower.starts_with("https://")) {
        rest = std::string_view(lower).substr(8);
        secure = true;
    } else if (lower.starts_with("http://")) {
        rest = std::string_view(lower).substr(7);
    } else {
        return UrlProblem::Scheme;
    }
    // Searches the path as well as the host. Bytes from 0x80 up pass here, since they are compared
    // as unsigned.
    if (rest.find_first_of("?#@ \\") != std::string_view::npos ||
        std::any_of(rest.begin(), rest.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return UrlProblem::Extras;
    const std::string_view host = rest.substr(0, rest.find('/'));
    if (host.empty()) return UrlProblem::NoHost;
    std::string_view name;
    if (!isHost(host, name)) return UrlProblem::BadHost;
    const std::string origin = lowered(plainOrigin);
    // The origin must be followed by the end or a slash: otherwise an origin ending in ":80" would
    // also match an address with port ":8090". An empty origin never matches.
    const bool pageOwn = origin.starts_with("http://") && lower.starts_with(origin) &&
                         (lower.size() == origin.size() || lower[origin.size()] == '/');
    // Compares the name without its port, so this machine is accepted on whichever port is given.
    if (!secure && !pageOwn && name != "127.0.0.1" && name != "localhost" && name != "[::1]") return UrlProblem::PlainHttp;
    return UrlProblem::None;
}

std::string databaseUrlError(std::string_view url, std::string_view plainOrigin) {
    switch (databaseUrlProblem(url, plainOrigin)) {
        case UrlProblem::None: return {};
        case UrlProblem::Scheme: return "database address must start with https://";
        case UrlProblem::Extras: return "database address must be a plain https address";
        case UrlProblem::NoHost: return "database address has no host";
        case UrlProblem::BadHost: return "database address has no valid host";
        case UrlProblem::PlainHttp: return "database address must use https";
    }
    return "database address is not usable";
}

}  // namespace ilavi::db
