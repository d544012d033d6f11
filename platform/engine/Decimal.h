// Reads a whole decimal number ("12", "-0.5", "1e3") from text, the same in every build: the
// standard's from_chars where the library has it for floating point, else strtod on a copy
// (the game never changes the C locale, so a point is the decimal separator everywhere).
#pragma once

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace ilavi {

inline std::optional<double> parseDecimal(std::string_view s) {
    if (s.empty()) return std::nullopt;
    double v = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
#else
    // strtod also takes what from_chars refuses: leading blanks, "+", hexadecimal.
    const char c = s.front();
    if (!(c == '-' || c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
    if (s.size() > 1 && (s[1] == 'x' || s[1] == 'X' || (c == '-' && s.size() > 2 && (s[2] == 'x' || s[2] == 'X'))))
        return std::nullopt;
    const std::string copy(s);
    char* end = nullptr;
    v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
#endif
    return v;
}

}  // namespace ilavi
