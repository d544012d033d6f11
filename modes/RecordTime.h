// A finished game's time as the records keep it: the time string (minutes with at least two
// digits, then seconds and hundredths with two each, run together: 1 min 5.42 s is "010542"),
// and its time code, the same digits as a number (10542), which grows with the time and is
// what is compared and uploaded.
#pragma once

#include <string>

namespace ilavi {

std::string timeString(int minutes, int seconds, int hundredths);
long long timeCode(int minutes, int seconds, int hundredths);
// A stored time string read back as its time code; false for anything but a time string of six
// digits or more (then there is no time to beat), the "0" an earlier version stored for a
// moment while a game ended included.
bool readTimeCode(const std::string& stored, long long& code);

}  // namespace ilavi
