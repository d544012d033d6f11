// A game's time as minutes, seconds and hundredths: its time code, the digits of the three run
// together as one number (1 min 5.42 s is 10542), which grows with the time and is what the
// records compare and upload; and the one way every clock text writes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ilavi {

long long timeCode(int minutes, int seconds, int hundredths);
// A time code as the clock shows it: the minutes with at least two digits (every one past
// 99), then the seconds and the hundredths with two each, joined by the separator. 10542 is
// "01:05:42"; with no separator "010542", the time string the records store.
std::string clockText(std::uint64_t timeCode, std::string_view separator = ":");
// A stored time string read back as its time code; false for anything but a time string of six
// digits or more (then there is no time to beat), the "0" an earlier version stored for a
// moment while a game ended included.
bool readTimeCode(const std::string& stored, long long& code);

}  // namespace ilavi
