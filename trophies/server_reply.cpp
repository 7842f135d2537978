/*
 * Turns a reply body into a code and a link, and an HTTP status into a code that can override the
 * body's. The small readers share a position in the text and move it only past what they matched,
 * so ReadServerReply can chain them and stop at the first mismatch with what it has so far.
 */
#include "trophies/server_reply.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A decimal int as "%d" reads it at `at`: blanks, a sign, digits. False
// when no digit follows.
bool ReadInt(const std::string& text, std::size_t& at, int& value) {
    std::size_t i = at;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long long number = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Growth stops above INT_MAX, so a long run of digits cannot overflow: 99999999999 halts
        // at 9999999999 and is held at INT_MAX below, while the loop still steps over the
        // remaining digits.
        if (number <= INT_MAX) number = number * 10 + (text[i] - '0');
    }
    if (negative) number = -number;
    value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
    at = i;
    return true;
}

bool ReadWord(const std::string& text, std::size_t& at, const char* word) {
    const std::size_t length = std::strlen(word);
    // `at` never passes the size here; beyond it compare would throw.
    if (text.compare(at, length, word) != 0) return false;
    at += length;
    return true;
}

}  // namespace

const char* ResultCodeName(int code) {
    static const char* const kNames[] = {"SUCCESS",     "NEEDAUTHENTICATION", "WRONGPASSWORD",
                                         "NOCONNECTION", "NOTACCEPTED",       "INVALIDDATA",
                                         "SOCKETNOTCREATED", "SYSTEMERROR",   "TIMEOUT"};
    return code >= 0 && code <= 8 ? kNames[code] : nullptr;
}

ServerReply ReadServerReply(const std::string& body) {
    const std::size_t lineEnd = body.find('\n');
    std::string part = lineEnd == std::string::npos ? body : body.substr(lineEnd + 1);
    // The reply is read as a C text: it ends at a zero byte.
    part.resize(std::strlen(part.c_str()));
    // 260 characters stay whole, 261 are cut to 259.
    if (part.size() > 260) part.resize(259);

    ServerReply reply;
    std::size_t at = 0;
    if (!ReadWord(part, at, "CODE=") || !ReadInt(part, at, reply.code)) {
        reply.code = 0;
        return reply;
    }
    reply.hasCode = true;
    // The link must follow the digits directly: "CODE=3 &URL=abc" gives code 3 and an empty url.
    if (!ReadWord(part, at, "&URL=")) return reply;
    while (at < part.size() && IsBlank(part[at])) ++at;
    const std::size_t start = at;
    while (at < part.size() && !IsBlank(part[at])) ++at;
    reply.url = part.substr(start, at - start);
    return reply;
}

int ResultCodeForStatus(int status) {
    switch (status) {
        case 201: case 202: case 204: case 300: case 301: case 302: case 304: case 400: case 401:
        case 403: case 404: case 500: case 501: case 502: case 503: case 1000:
            return kTrophySystemError;
        case 1001:
            return kTrophyNoConnection;
        // 200 lands here, so its body decides; -1 is outside the result codes and cannot be
        // mistaken for one.
        default:
            return -1;
    }
}
