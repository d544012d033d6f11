// The rule for the hosted database's address, which the command line checks at start and the
// hosted client again when it opens.
#pragma once

#include <string>
#include <string_view>

namespace ilavi::db {

// Why `url` cannot be the database's address, or "": https, or plain http to this machine
// only (127.0.0.1, localhost, [::1]); no query, fragment or credentials in it. `plainOrigin`,
// when given, is one more origin ("http://host:port") whose plain http is taken: the page's
// own, for a board beside it.
std::string databaseUrlError(std::string_view url, std::string_view plainOrigin = {});

}  // namespace ilavi::db
