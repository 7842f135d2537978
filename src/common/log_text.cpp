/*
 * Rewrites text byte by byte so that it holds only printable ASCII.
 */
#include "common/log_text.h"

std::string EscapedForLog(const std::string& text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; as unsigned, byte 0xE9 gives digits 14 and 9, "E9".
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            escaped += c;
        } else {
            escaped += "\\x";
            escaped += kDigits[byte >> 4];
            escaped += kDigits[byte & 0x0F];
        }
    }
    return escaped;
}
