/*
 * Joins a result's name, score and clock into one line, and adds the page address below when there
 * is one.
 */
#include "rules/ShareText.h"

#include "rules/RecordTime.h"

namespace ilavi {

std::string shareClock(long long timeCode) {
    // Cast to unsigned, a negative time would become a huge number; it counts as 0 and reads
    // "00:00.00".
    std::string clock = clockText(static_cast<std::uint64_t>(timeCode < 0 ? 0 : timeCode));
    clock[clock.size() - 3] = '.';  // "01:05:42": the hundredths after a point, as a stopwatch writes them
    return clock;
}

std::string shareText(const SharedResult& result, std::string_view pageAddress) {
    std::string text = "İl Avı · " + result.what + " · " + std::to_string(result.score) + "/" +
                       std::to_string(result.of) + " · " + shareClock(result.timeCode);
    if (!pageAddress.empty()) text.append("\n").append(pageAddress);
    return text;
}

}  // namespace ilavi
