/*
 * Turns a password into four chained words and prints them in hexadecimal. Each of 64 passes mixes
 * one byte of a zero-padded block, a table entry and the mask through four Boolean functions, and
 * every step reads words changed just before it. The order of the steps therefore shapes the
 * result as much as the constants do.
 */
#include "trophies/password_digest.h"

#include <cstdio>

const PasswordDigestConstants kPasswordDigestConstants = {
    {0x3A7C1E55u, 0x91D2B06Fu},
    {0x0B5E2A1u, 0x7C3D9F0u, 0x4E81B6Cu, 0x0F29D37u},
    0x5A3Cu,
    0x0FFFFFC7u,
};

namespace {

using Word = std::uint32_t;
using Round = Word (*)(Word, Word, Word, Word);

Word R1(Word w, Word x, Word y, Word z) { return (w | x) & (y | z); }
Word R2(Word w, Word x, Word y, Word z) { return w | x | y | z; }
Word R3(Word w, Word x, Word y, Word z) { return (~w & x) | (y & ~z); }
Word R4(Word w, Word x, Word y, Word z) { return (~w | x) ^ (~z | y); }

}  // namespace

std::string MakePasswordDigest(const std::string& password) {
    const PasswordDigestConstants& k = kPasswordDigestConstants;
    unsigned char buffer[64] = {};
    for (std::size_t i = 0; i < password.size() && i < sizeof(buffer) && password[i] != '\0'; ++i) {
        buffer[i] = static_cast<unsigned char>(password[i]);
    }

    Word table[64];
    table[0] = k.seeds[0];
    table[1] = k.seeds[1];
    for (int i = 2; i < 32; ++i) table[i] = table[i - 2] + table[i - 1];
    // Mirrors the first half: table[32] repeats table[31], and table[63] repeats table[0].
    for (int i = 32; i < 64; ++i) table[i] = table[63 - i];

    Word w1 = k.initialWords[0], w2 = k.initialWords[1], w3 = k.initialWords[2], w4 = k.initialWords[3];
    const Word m_ = k.modulus;
    for (int p = 0; p < 64; ++p) {
        // The byte as a signed char widened with its sign.
        const Word s = static_cast<Word>(static_cast<std::int32_t>(static_cast<signed char>(buffer[p])));
        // Bytes from 0x80 up arrive sign-extended: 0xE9 is 0xFFFFFFE9, so the OR sets the upper 24
        // bits of m.
        const Word m = (table[p] * static_cast<Word>(p)) | k.mask | s;
        for (Round f : {R1, R2, R3, R4}) {
            // The sum wraps at 32 bits before the remainder is taken; a wider type would give
            // another digest.
            w1 = (w1 + f(w4, w3, w2, m)) % m_;
            w2 = (w2 + f(w3, w4, w1, m)) % m_;
            w3 = (w3 + f(w2, w1, w4, m)) % m_;
            w4 = (w4 + f(w1, w2, w3, m)) % m_;
        }
    }

    char text[4 * 8 + 1];
    std::snprintf(text, sizeof(text), "%x%x%x%x", w1, w2, w3, w4);
    return text;
}
