/*
 * Turns request bodies into checked records and records back into JSON. Both parsers take the same
 * path: parseObject() yields a JSON object with no top-level name repeated, and readMembers()
 * checks its members into a RecordChange. A whole record is then that change applied to nothing,
 * which fails when a member is missing, while a partial change is returned as it is for the caller
 * to apply. Each step that refuses a body sets `error` and returns at once, so the first fault
 * found is the one reported.
 */
#include "server/Record.h"

#include "platform/json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>

namespace ilavi::board {

namespace {

using json = nlohmann::ordered_json;

// The order here is the order a body must keep, and readMembers() relies on the positions 0, 1 and
// 2.
constexpr std::array<const char*, 3> kMembers{"username", "score", "time"};

// The code points of valid UTF-8 (the JSON reader has checked it), one at a time.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    // Read as unsigned because a plain char may be signed, and bytes from 0x80 up would then
    // compare as negative.
    const auto c = static_cast<unsigned char>(text[at]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i <= extra && at + static_cast<std::size_t>(i) < text.size(); ++i) {
        // Each following byte adds six bits: for E2 82 AC the value goes from 0x2 to 0x82 to
        // 0x20AC, and `at` moves on by three.
        cp = (cp << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Besides the ASCII and C1 control ranges, this takes in the line and paragraph separators U+2028
// and U+2029.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029; }

// Counts the zero-width U+200B and U+FEFF as blank too, so a name made only of them is refused.
bool isBlank(char32_t cp) {
    return cp == ' ' || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200B) || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000 || cp == 0xFEFF;
}

// A whole number from `low` to `high`: an integer, or a number with no fraction (12.0).
std::optional<std::int64_t> wholeNumber(const json& value, std::int64_t low, std::int64_t high) {
    double number = 0;
    if (value.is_number_integer()) {
        // Must come before the conversion below: an unsigned value of 2^63 or more would turn
        // negative as an int64.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
            return std::nullopt;
        }
        const auto n = value.get<std::int64_t>();
        if (n < low || n > high) return std::nullopt;
        return n;
    }
    if (!value.is_number_float()) return std::nullopt;
    number = value.get<double>();
    // The bounds are compared as doubles, which is exact for the limits used here, the largest
    // being 2^53 - 1. So 12.0 gives 12, and 12.5 is refused.
    if (!std::isfinite(number) || std::floor(number) != number || number < static_cast<double>(low) ||
        number > static_cast<double>(high)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
}

std::optional<json> parseObject(std::string_view body, std::string& error) {
    // A member named twice would be read as its last value by some readers and its first by
    // others: the board refuses it rather than pick one.
    bool repeated = false;
    std::vector<std::string> names;
    json value = json::parse(
        body,
        [&](int depth, json::parse_event_t event, json& parsed) {
            // Depth 1 is the outermost object. Names deeper down are passed over, since
            // readMembers() takes only strings and numbers as members.
            if (event == json::parse_event_t::key && depth == 1) {
                const auto& name = parsed.get_ref<const std::string&>();
                if (std::find(names.begin(), names.end(), name) != names.end()) repeated = true;
                names.push_back(name);
            }
            return true;
        },
        false);
    // Tested before the syntax, so a body that repeats a name and breaks off later is reported for
    // the repeat.
    if (repeated) {
        error = "Invalid data; a member is named twice.";
        return std::nullopt;
    }
    if (value.is_discarded()) {
        error = "Invalid data; couldn't parse JSON object, array, or value.";
        return std::nullopt;
    }
    if (!value.is_object()) {
        error = "Invalid data; a record is an object {\"username\", \"score\", \"time\"}.";
        return std::nullopt;
    }
    return value;
}

// Reads the members of `value` into `change`, refusing any other member, one named twice or
// members out of their order.
bool readMembers(const json& value, RecordChange& change, std::string& error) {
    std::size_t next = 0;
    for (const auto& [name, member] : value.items()) {
        // The search starts after the last member found. "username" then "time" is accepted, going
        // from 0 to 2; after "score" it starts at 2, so a "username" that follows is not found and
        // the body is refused.
        std::size_t at = next;
        while (at < kMembers.size() && name != kMembers[at]) ++at;
        if (at == kMembers.size()) {
            error = "Invalid data; a record holds only \"username\", \"score\" and \"time\", in that order.";
            return false;
        }
        next = at + 1;
        if (at == 0) {
            if (!member.is_string() || !usernameError(member.get<std::string>()).empty()) {
                error = "Invalid data; \"username\" is 1 to 16 characters, not all spaces, no control characters.";
                return false;
            }
            change.username = member.get<std::string>();
        } else if (at == 1) {
            change.score = wholeNumber(member, 0, kMaxScore);
            if (!change.score) {
                error = "Invalid data; \"score\" is a whole number from 0 to 81.";
                return false;
            }
        } else {
            change.time = wholeNumber(member, 0, kMaxTime);
            if (!change.time) {
                error = "Invalid data; \"time\" is a whole number, 0 or more.";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// The change's own member wins over the current one: a change of score to 40 on a record with
// score 30 and time 900 gives score 40 and time 900, under the same username.
std::optional<Record> RecordChange::appliedTo(const std::optional<Record>& current) const {
    auto pick = [](const auto& mine, const auto* theirs) {
        return mine ? mine : theirs ? std::optional(*theirs) : std::nullopt;
    };
    const auto name = pick(username, current ? &current->username : nullptr);
    const auto s = pick(score, current ? &current->score : nullptr);
    const auto t = pick(time, current ? &current->time : nullptr);
    if (!name || !s || !t) return std::nullopt;
    return Record{*name, *s, *t};
}

std::string usernameError(std::string_view name) {
    std::size_t units = 0;
    bool blank = true;
    for (std::size_t at = 0; at < name.size();) {
        const char32_t cp = nextCodePoint(name, at);
        if (isControl(cp)) return "control character";
        if (!isBlank(cp)) blank = false;
        // Code points from 0x10000 up take two UTF-16 units, so eight such characters already fill
        // the limit of 16.
        units += cp >= 0x10000 ? 2 : 1;
    }
    // Comes before the test of `blank`, which is still true for an empty name.
    if (units == 0) return "empty";
    if (units > kMaxUsernameUnits) return "longer than 16";
    if (blank) return "only spaces";
    return {};
}

std::optional<Record> parseRecord(std::string_view body, std::string& error) {
    auto value = parseObject(body, error);
    RecordChange change;
    // When parsing failed, the `||` stops before `*value` is read.
    if (!value || !readMembers(*value, change, error)) return std::nullopt;
    auto record = change.appliedTo(std::nullopt);
    if (!record) error = "Invalid data; a record needs \"username\", \"score\" and \"time\".";
    return record;
}

// An empty object passes and gives a change with no members set.
std::optional<RecordChange> parseRecordChange(std::string_view body, std::string& error) {
    auto value = parseObject(body, error);
    RecordChange change;
    if (!value || !readMembers(*value, change, error)) return std::nullopt;
    return change;
}

std::string recordJson(const Record& record) {
    return JsonObject().add("username", record.username).add("score", record.score).add("time", record.time).str();
}

}  // namespace ilavi::board
