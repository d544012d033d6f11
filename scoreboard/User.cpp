/*
 * Builds a player's score record, leaving the score at 0 when none is given, and writes it as a
 * JSON object in fixed member order.
 */
#include "scoreboard/User.h"

#include <utility>

#include "platform/json/JsonWriter.h"

namespace ilavi {

User::User(std::string name, std::int32_t timeCode) : username(std::move(name)), time(timeCode) {}

User::User(std::string name, std::int32_t found, std::int32_t timeCode)
    : username(std::move(name)), score(found), time(timeCode) {}

std::string toJson(const User& user) {
    return JsonObject().add("username", user.username).add("score", user.score).add("time", user.time).str();
}

}  // namespace ilavi
