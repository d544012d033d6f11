// Closes a scored game once for every mode: its answers into the history, the game into the
// game log, whether it is a new best (a higher score, or the same score in less time; for a time
// record, less time; for a daily record, the day's first try), the record committed with the
// answers or, when perfect (a daily record: always), handed to the leaderboard's upload in the
// same commit, and the menu's labels refreshed.
#pragma once

#include <string_view>
#include <vector>

#include "rules/MissHistory.h"
#include "rules/ScoredMode.h"

namespace ilavi {

class Scene;

// score: rounds found (a time record's game always finds them all); timeCode: its time code.
// logTitle: the name the game log counts it under; empty, the mode's title (a mode whose title
// changes, one a day, gives one name for all). A daily mode's row comes with its title set to
// the day's category (categoryOn). Returns whether the game set a new best.
bool keepRecord(const Scene& scene, const ScoredMode& mode, int score, long long timeCode,
                const std::vector<Answer>& answers, std::string_view logTitle = {});

}  // namespace ilavi
