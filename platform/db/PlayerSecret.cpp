/*
 * Makes a secret by writing 32 random bytes as base64url text, and checks whether a text has that
 * form.
 */
#include "platform/db/PlayerSecret.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace ilavi::db {

namespace {
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}  // namespace

std::string makePlayerSecret() {
    std::array<unsigned char, 33> bytes{};  // 32 drawn; the last stays 0 and ends the 11th group
    if (::getentropy(bytes.data(), 32) != 0) return {};
    std::string text;
    for (std::size_t i = 0; i < 33; i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        // Takes six bits at a time from the top: bytes FF 00 00 give 63, 48, 0, 0, which is
        // "_wAA".
        for (int shift = 18; shift >= 0; shift -= 6) text += kDigits[(group >> shift) & 63];
    }
    // The eleven groups give 44 digits; the last comes wholly from the zero byte and is cut.
    text.resize(kPlayerSecretLength);  // 32 bytes are 256 bits: 43 digits, the last one's low bits 0
    std::fill(bytes.begin(), bytes.end(), 0);
    return text;
}

// An empty result from a failed draw does not pass.
bool isPlayerSecret(const std::string& text) {
    return text.size() == kPlayerSecretLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
           });
}

}  // namespace ilavi::db
