#include "trophies/scramble.h"

#include <array>

namespace {

// The entry of each byte 0x20 + i. Once chosen it never changes: the server
// reads bodies with it. No entry is a backslash, so the \n and \t escapes
// read back without doubt; the one entry outside 0x20..0x7F is 0x1F.
constexpr unsigned char kTable[96] = {
    0x5D, 0x29, 0x57, 0x5F, 0x54, 0x6C, 0x6B, 0x47, 0x27, 0x77, 0x5A, 0x32,
    0x73, 0x1F, 0x6E, 0x34, 0x6A, 0x21, 0x74, 0x7C, 0x3A, 0x3D, 0x5B, 0x70,
    0x5E, 0x31, 0x41, 0x75, 0x30, 0x2B, 0x79, 0x45, 0x63, 0x62, 0x22, 0x4E,
    0x72, 0x53, 0x3B, 0x23, 0x68, 0x66, 0x46, 0x35, 0x43, 0x7B, 0x7E, 0x4D,
    0x56, 0x67, 0x7F, 0x39, 0x33, 0x4B, 0x76, 0x58, 0x6F, 0x7A, 0x55, 0x2F,
    0x48, 0x64, 0x3C, 0x2D, 0x78, 0x6D, 0x2C, 0x4C, 0x37, 0x38, 0x3F, 0x40,
    0x20, 0x59, 0x7D, 0x2E, 0x3E, 0x71, 0x42, 0x65, 0x61, 0x51, 0x60, 0x4F,
    0x28, 0x25, 0x49, 0x24, 0x36, 0x50, 0x44, 0x26, 0x52, 0x4A, 0x69, 0x2A,
};

// The byte each table entry came from; -1 for bytes that no entry is.
std::array<int, 256> InverseTable() {
    std::array<int, 256> inverse;
    inverse.fill(-1);
    for (int i = 0; i < 96; ++i) inverse[kTable[i]] = 0x20 + i;
    return inverse;
}

}  // namespace

bool ScrambleText(std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte >= 0x20 && byte <= 0x7F) {
            out += static_cast<char>(kTable[byte - 0x20]);
        } else {
            return false;
        }
    }
    text.swap(out);
    return true;
}

bool UnscrambleText(std::string& text) {
    static const std::array<int, 256> inverse = InverseTable();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (next != 'n' && next != 't') return false;
            out += next == 'n' ? '\n' : '\t';
            ++i;
        } else if (inverse[byte] >= 0) {
            out += static_cast<char>(inverse[byte]);
        } else {
            return false;
        }
    }
    text.swap(out);
    return true;
}
