// The rule for the hosted database's address, which the command line checks at start and the
// hosted client again when it opens.
#pragma once

#include <string>
#include <string_view>

namespace ilavi::db {

// What keeps an address from being the database's: its scheme is not http(s); it carries a
// query, a fragment, credentials, spaces or control characters; it names no host; its host (or
// port) is not one; or it is plain http to another machine.
enum class UrlProblem { None, Scheme, Extras, NoHost, BadHost, PlainHttp };

// https, or plain http to this machine only (127.0.0.1, localhost, [::1]). `plainOrigin`, when
// given, is one more origin ("http://host:port") whose plain http is taken: the page's own, for
// a board beside it.
UrlProblem databaseUrlProblem(std::string_view url, std::string_view plainOrigin = {});
// The same as words for a log line, or "" when the address is good.
std::string databaseUrlError(std::string_view url, std::string_view plainOrigin = {});

}  // namespace ilavi::db
