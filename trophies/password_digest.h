// The password digest that the hall-of-fame request carries in place of the
// password. The server checks it with the same constants.
#pragma once

#include <cstdint>
#include <string>

// Every constant of the digest, in this one place.
struct PasswordDigestConstants {
    std::uint32_t seeds[2];
    std::uint32_t initialWords[4];
    std::uint32_t mask;     // 16 bits
    std::uint32_t modulus;  // 28 bits: every word of the digest is below it
};
extern const PasswordDigestConstants kPasswordDigestConstants;

// Four words in lower-case hexadecimal without leading zeros, one after the
// other. Only the first 64 bytes of the password count (up to a zero byte).
std::string MakePasswordDigest(const std::string& password);
