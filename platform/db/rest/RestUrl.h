// Addresses of the hosted service: node URLs with each key percent-encoded, query strings.
#pragma once

#include "platform/db/DatabaseUrl.h"
#include "platform/db/DbPath.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ilavi::db {

// Encodes every byte outside A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex), exactly once.
std::string percentEncode(std::string_view text);

// <base>/<key>/<key>.json, the root being <base>/.json.
std::string nodeUrl(std::string_view base, const DbPath& path);

using QueryParams = std::vector<std::pair<std::string, std::string>>;
// `url` with ?name=value&... (or &name=value... after a query) appended, every name and value percent-encoded.
std::string withQuery(std::string url, const QueryParams& params);

}  // namespace ilavi::db
