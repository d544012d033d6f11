/*
 * Turns a time into its digit string or its number, and a stored string back into the number.
 */
#include "modes/RecordTime.h"

#include <charconv>
#include <cstdio>

namespace ilavi {

std::string timeString(int minutes, int seconds, int hundredths) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", minutes, seconds, hundredths);
    return buf;
}

long long timeCode(int minutes, int seconds, int hundredths) {
    // The order of codes follows the order of times only while seconds and hundredths stay below
    // 100.
    return static_cast<long long>(minutes) * 10000 + seconds * 100 + hundredths;
}

bool readTimeCode(const std::string& stored, long long& code) {
    // The digit check also rejects a minus sign, which from_chars would accept; a number too large
    // for the type fails below.
    if (stored.size() < 6 || stored.find_first_not_of("0123456789") != std::string::npos) return false;
    const char* end = stored.data() + stored.size();
    auto [at, error] = std::from_chars(stored.data(), end, code);
    return error == std::errc() && at == end;
}

}  // namespace ilavi
