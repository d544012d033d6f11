// The secret a player's device proves itself with to our own board: made once, with the
// player key, and kept with it in the stored preferences.
#pragma once

#include <cstddef>
#include <string>

namespace ilavi::db {

inline constexpr std::size_t kPlayerSecretLength = 43;  // 32 random bytes in base64url

// 32 bytes from the system's cryptographic source, in base64url without padding; empty when
// the system gives none (then no secret is made, and nothing is sent to a board).
std::string makePlayerSecret();

// Whether `text` has the secret's form: 43 base64url characters.
bool isPlayerSecret(const std::string& text);

}  // namespace ilavi::db
