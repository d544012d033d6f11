// How a leaderboard list ranks its records: fastest first, or the highest score first and the
// fastest among equal scores (the daily tour's, where a perfect game is not needed).
#pragma once

namespace ilavi {

enum class LeaderboardOrder { ByTime, ByScoreThenTime };

}  // namespace ilavi
