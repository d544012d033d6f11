#include "scoreboard/LeaderboardText.h"

#include "platform/db/DataSnapshot.h"
#include "platform/ui/Utf8.h"
#include "rules/RecordTime.h"

namespace ilavi {

namespace {

// A member's value as the row writes it: a string as it is, anything else as its JSON text.
std::string valueText(const DataSnapshot& member) {
    const auto& v = member.value();
    if (v.is_null()) return {};
    if (v.is_string()) return v.get<std::string>();
    // With the replace handler, invalid UTF-8 inside the value is substituted instead of making
    // dump throw.
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The JSON library keeps signed and unsigned integers apart, so both are accepted. 5 passes; -5
// and 5.0 do not.
bool isTimeCode(const nlohmann::json& v) {
    return v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
}

// Steps by whole code points, so no character is split. A name of 64 stays as it is; one of 65
// loses its last and gains the ellipsis.
std::string shortened(std::string name) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < kNameShown && end < name.size(); ++n) end = utf8::next(name, end);
    if (end < name.size()) name.replace(end, std::string::npos, "…");
    return name;
}

}  // namespace

bool isRecord(const DataSnapshot& child) {
    const auto& v = child.value();
    if (!v.is_object()) return false;
    const auto name = v.find("username"), time = v.find("time"), score = v.find("score");
    return name != v.end() && name->is_string() && time != v.end() && isTimeCode(*time) &&
           (score == v.end() || score->is_number_integer());
}

std::string rankAndNameText(int rank, const DataSnapshot& record) {
    // A name from the service is anyone's text: a NUL would end it early on the way to the
    // font, a line break would push the row's other cells out of line.
    return std::to_string(rank) + "- " + shortened(utf8::sanitizeLine(valueText(record.child("username"))));
}

std::string scoreText(const DataSnapshot& record) {
    if (!record.hasChild("score")) return {};
    std::string score = valueText(record.child("score"));
    // The record holds no separate total, so the score stands on both sides.
    return score + "/" + score;
}

std::string scoreAloneText(const DataSnapshot& record) {
    return record.hasChild("score") ? valueText(record.child("score")) : std::string();
}

std::string timeText(const DataSnapshot& record) {
    const auto& time = record.child("time").value();
    if (isTimeCode(time)) return clockText(time.get<std::uint64_t>());
    return {};
}

}  // namespace ilavi
