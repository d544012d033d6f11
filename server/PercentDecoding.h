// Percent-decoding of a path as sent (RFC 3986): the board's keys and the page's file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ilavi::board {

// `text` with each %XX decoded; nullopt for a '%' not followed by two hex digits.
std::optional<std::string> percentDecoded(std::string_view text);

}  // namespace ilavi::board
