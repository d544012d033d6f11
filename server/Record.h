// A leaderboard record as the board keeps it, {"username", "score", "time"} and nothing else,
// checked by the board's rules: what a PUT or a PATCH may carry and what a reply shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ilavi::board {

struct Record {
    std::string username;
    std::int64_t score = 0;
    std::int64_t time = 0;

    bool operator==(const Record&) const = default;
};

// The members a PATCH names; a PUT names all three.
struct RecordChange {
    std::optional<std::string> username;
    std::optional<std::int64_t> score;
    std::optional<std::int64_t> time;

    // `current` with the named members replaced; nullopt when a member is still missing.
    std::optional<Record> appliedTo(const std::optional<Record>& current) const;
};

inline constexpr std::size_t kMaxUsernameUnits = 16;  // UTF-16 code units
inline constexpr std::int64_t kMaxScore = 81;
// Times are whole numbers a double holds exactly, as every JSON reader can read them back.
inline constexpr std::int64_t kMaxTime = (std::int64_t{1} << 53) - 1;

// Why `name` cannot be a username (1 to 16 UTF-16 units of UTF-8, no control characters,
// not only white space), or "" when it can.
std::string usernameError(std::string_view name);

// A PUT's body: exactly {"username", "score", "time"} in that order. `error` says why not.
std::optional<Record> parseRecord(std::string_view body, std::string& error);

// A PATCH's body: an object of some of those members, in that order, each as a PUT has it.
std::optional<RecordChange> parseRecordChange(std::string_view body, std::string& error);

// {"username":...,"score":...,"time":...}
std::string recordJson(const Record& record);

}  // namespace ilavi::board
