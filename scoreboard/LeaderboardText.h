// What one leaderboard row shows of a cloud record: rank and name, score, time.
#pragma once

#include <cstddef>
#include <string>

namespace ilavi {

class DataSnapshot;

// Whether a child of a category is a record a row can show: an object with a string
// "username", a whole number of zero or more as "time", and "score" a whole number when present.
bool isRecord(const DataSnapshot& child);

// The most code points of a name a row takes; the row's own label cuts it further to fit.
inline constexpr std::size_t kNameShown = 64;

// "1- Ayşe": the rank, "- ", then the record's username without control characters (line
// breaks included), cut after kNameShown code points with "…".
std::string rankAndNameText(int rank, const DataSnapshot& record);
// "81/81" for a score of 81; empty for a record without a score.
std::string scoreText(const DataSnapshot& record);
// "9" for a score of 9: on a board ranked score first, where a score need not be all rounds.
std::string scoreAloneText(const DataSnapshot& record);
// The formatted time; empty for a record whose time is missing or not a whole number of zero
// or more (only records the game did not write look like that).
std::string timeText(const DataSnapshot& record);

}  // namespace ilavi
