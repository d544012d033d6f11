/*
 * Packs a time into decimal digits, two each for seconds and hundredths with the minutes in front,
 * and turns that number into clock text or reads it back.
 */
#include "rules/RecordTime.h"

#include <charconv>

namespace ilavi {

long long timeCode(int minutes, int seconds, int hundredths) {
    return static_cast<long long>(minutes) * 10000 + seconds * 100 + hundredths;
}

std::string clockText(std::uint64_t timeCode, std::string_view separator) {
    std::string digits = std::to_string(timeCode);
    // The cuts below count from the end and need minutes left over: 542 becomes "000542" and reads
    // "00:05:42".
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    const std::size_t n = digits.size();
    std::string out(digits, 0, n - 4);
    out.append(separator).append(digits, n - 4, 2).append(separator).append(digits, n - 2, 2);
    return out;
}

bool readTimeCode(const std::string& stored, long long& code) {
    if (stored.size() < 6 || stored.find_first_not_of("0123456789") != std::string::npos) return false;
    const char* end = stored.data() + stored.size();
    // Digits alone can still exceed a long long; from_chars then reports an error and leaves code
    // as it was.
    auto [at, error] = std::from_chars(stored.data(), end, code);
    return error == std::errc() && at == end;
}

}  // namespace ilavi
