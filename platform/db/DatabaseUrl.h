// The rule for the hosted database's address, which the command line checks at start and the
// hosted client again when it opens.
#pragma once

#include <string>
#include <string_view>

namespace ilavi::db {

// Why `url` cannot be the database's address, or "": https, or plain http to this machine
// only (127.0.0.1, localhost, [::1]); no query, fragment or credentials in it.
std::string databaseUrlError(std::string_view url);

}  // namespace ilavi::db
