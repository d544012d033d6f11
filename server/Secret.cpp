/*
 * Checks the form of a secret, hashes it to 64 lower-case hex digits and compares such hashes.
 */
#include "server/Secret.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace ilavi::board {

namespace {

constexpr std::size_t kSecretLength = 43;  // ceil(32 * 8 / 6)
// A character's index is its base64url value, so the order matters: a secret may end in "E" (4)
// but not in "B" (1).
constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

bool isSecretForm(std::string_view secret) {
    if (secret.size() != kSecretLength) return false;
    if (!std::all_of(secret.begin(), secret.end(), [](char c) { return kDigits.find(c) != std::string_view::npos; })) {
        return false;
    }
    // 43 digits hold 258 bits: the last digit's two low bits are padding and must be zero.
    return kDigits.find(secret.back()) % 4 == 0;
}

std::string secretHash(std::string_view secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The length is taken from the view, so the secret needs no terminating zero.
    if (EVP_Digest(secret.data(), secret.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

bool sameHash(std::string_view a, std::string_view b) {
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace ilavi::board
