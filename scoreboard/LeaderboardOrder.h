// The order a leaderboard list shows a category's records in: fastest first, or highest score
// first with the faster of equal scores ahead; and the rows a read's records make in it.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace ilavi {

class DataSnapshot;

enum class LeaderboardOrder {
    ByTime,           // the fastest first, in the order the database delivers them
    ByScoreThenTime,  // the highest score first; equal scores the fastest first, then by key
};

// How many records a read in score order asks for, whatever the list shows: the database cuts
// at the limit by key among equal scores, so the list reads more than it shows and cuts by time
// itself. A board serves at most this many.
inline constexpr std::size_t kScoreOrderRead = 100;

// The records among `records`' children that a row can show (isRecord), in `order`, at most
// `most` of them. ByTime keeps the order they were delivered in.
std::vector<DataSnapshot> leaderboardRows(const DataSnapshot& records, LeaderboardOrder order,
                                          std::size_t most = std::numeric_limits<std::size_t>::max());

}  // namespace ilavi
