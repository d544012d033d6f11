// A player's secret, as a device sends it in the X-Ilavi-Secret header: 32 random bytes in
// base64url without padding (43 characters). The board keeps only its SHA-256 hash.
#pragma once

#include <string>
#include <string_view>

namespace ilavi::board {

inline constexpr const char* kSecretHeader = "X-Ilavi-Secret";

// 43 characters of A-Z a-z 0-9 - _ whose last one carries no bits beyond the 256.
bool isSecretForm(std::string_view secret);

// The hex SHA-256 of the secret: what the store binds a player key to.
std::string secretHash(std::string_view secret);

// Compares two hashes in a time that does not depend on where they differ.
bool sameHash(std::string_view a, std::string_view b);

}  // namespace ilavi::board
