/*
 * Turns a category snapshot into list rows: children that isRecord rejects are dropped, the rest
 * are sorted only when score ranks first (by time they keep the snapshot's order), and the limit
 * is applied last.
 */
#include "scoreboard/LeaderboardOrder.h"

#include "platform/db/DataSnapshot.h"
#include "scoreboard/LeaderboardText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>

namespace ilavi {

namespace {

// A record without a score counts below every score, as the database orders it.
std::optional<std::int64_t> scoreOf(const DataSnapshot& record) {
    const auto& score = record.child("score").value();
    if (!score.is_number_integer()) return std::nullopt;
    // An unsigned score above the int64 maximum is capped there; a plain cast would turn it
    // negative and rank it last.
    return score.is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                            score.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                                      : score.get<std::int64_t>();
}

}  // namespace

std::vector<DataSnapshot> leaderboardRows(const DataSnapshot& records, LeaderboardOrder order, std::size_t most) {
    std::vector<DataSnapshot> rows;
    for (DataSnapshot& record : records.children())
        if (isRecord(record)) rows.push_back(std::move(record));
    if (order == LeaderboardOrder::ByScoreThenTime) {
        struct Sorted {
            std::optional<std::int64_t> score;
            std::uint64_t time;
            DataSnapshot record;
        };
        std::vector<Sorted> sorted;
        sorted.reserve(rows.size());
        for (DataSnapshot& record : rows) {
            const std::uint64_t time = record.child("time").value().get<std::uint64_t>();
            // Score and time are read before the record is moved from; braces evaluate left to
            // right.
            sorted.push_back({scoreOf(record), time, std::move(record)});
        }
        // Swapping a and b for the score alone makes it descend, and an empty score is less than
        // any number: (9, 50), (none, 10), (9, 40) becomes (9, 40), (9, 50), (none, 10).
        std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
            // Score descending, then time and key ascending.
            return std::forward_as_tuple(b.score, a.time, a.record.key()) <
                   std::forward_as_tuple(a.score, b.time, b.record.key());
        });
        rows.clear();
        for (Sorted& s : sorted) rows.push_back(std::move(s.record));
    }
    if (rows.size() > most) rows.resize(most);
    return rows;
}

}  // namespace ilavi
