// Addresses of the hosted service: node URLs with each key percent-encoded, query strings.
#pragma once

#include "platform/db/DbPath.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ilavi::db {

// Encodes every byte outside A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex), exactly once.
std::string percentEncode(std::string_view text);

// Why `url` cannot be the database's address, or "": https, or plain http to this machine
// only (127.0.0.1, localhost, [::1]); no query, fragment or credentials in it.
std::string databaseUrlError(std::string_view url);

// <base>/<key>/<key>.json, the root being <base>/.json.
std::string nodeUrl(std::string_view base, const DbPath& path);

using QueryParams = std::vector<std::pair<std::string, std::string>>;
// `url` with ?name=value&... (or &name=value... after a query) appended, every name and value percent-encoded.
std::string withQuery(std::string url, const QueryParams& params);

}  // namespace ilavi::db
