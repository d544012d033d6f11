// What one leaderboard row shows of a cloud record: rank and name, score, time.
#pragma once

#include <cstdint>
#include <string>

namespace ilavi {

class DataSnapshot;

// A time code as minutes, seconds and hundredths: 12345 → "01:23:45", 5 → "00:00:05",
// 1234567 → "123:45:67". The minutes keep every digit they have, at least two.
std::string formatTime(std::uint64_t timeCode);

// "1- Ayşe": the rank, "- ", then the record's username.
std::string rankAndNameText(int rank, const DataSnapshot& record);
// "81/81" for a score of 81; empty for a record without a score.
std::string scoreText(const DataSnapshot& record);
// The formatted time; empty for a record whose time is missing or not a whole number of zero
// or more (only records the game did not write look like that).
std::string timeText(const DataSnapshot& record);

}  // namespace ilavi
