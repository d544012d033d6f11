/*
 * Moves the name into the record and writes the record as one JSON object, with the chained add
 * calls giving the members their order.
 */
#include "scoreboard/User.h"

#include <utility>

#include "platform/json/JsonWriter.h"

namespace ilavi {

User::User(std::string username, std::int32_t time) : username(std::move(username)), time(time) {}

User::User(std::string username, std::int32_t score, std::int32_t time)
    : username(std::move(username)), score(score), time(time) {}

std::string toJson(const User& user) {
    return JsonObject().add("username", user.username).add("score", user.score).add("time", user.time).str();
}

}  // namespace ilavi
