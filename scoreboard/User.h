// The cloud score record of one player in one category, and the JSON text it is sent as.
#pragma once

#include <cstdint>
#include <string>

namespace ilavi {

struct User {
    std::string username;
    std::int32_t score = 0;  // provinces found
    std::int32_t time = 0;   // minutes × 10000 + seconds × 100 + hundredths: smaller is faster

    User() = default;
    User(std::string name, std::int32_t timeCode);
    User(std::string name, std::int32_t found, std::int32_t timeCode);
};

// {"username":"…","score":81,"time":12345}: the three members in this order, no whitespace,
// standard escaping. A record made without a score still carries "score":0.
std::string toJson(const User& user);

}  // namespace ilavi
