#include "trophies/http_reply.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

using Fields = std::map<std::string, std::string>;  // by lower-case name

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string TrimBlanks(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The line at `at`, without its line feed and a carriage return before it;
// false, with `at` unchanged, when no line feed has come yet.
bool NextLine(const std::string& text, std::size_t& at, std::string& line) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    return true;
}

// "HTTP/d.d", blanks and the status's digits; what follows is the reason.
bool ReadStatusLine(const std::string& line, int& status) {
    if (line.size() < 8 || Lower(line.substr(0, 5)) != "http/" || !IsDigit(line[5]) || line[6] != '.' ||
        !IsDigit(line[7])) {
        return false;
    }
    std::size_t at = 8;
    if (at >= line.size() || !IsBlank(line[at])) return false;
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size() || !IsDigit(line[at])) return false;
    status = 0;
    for (; at < line.size() && IsDigit(line[at]); ++at) status = std::min(status * 10 + (line[at] - '0'), 99999);
    return true;
}

// The header fields from `at` up to the empty line, which alone ends them; a
// field that comes twice keeps both values, joined by ", ". A line that
// starts with a blank continues the field before it; a line without a colon
// is passed over. False when the empty line has not come yet.
bool ReadFields(const std::string& text, std::size_t& at, Fields& fields) {
    std::string line;
    std::string last;
    while (NextLine(text, at, line)) {
        if (line.empty()) return true;
        if (IsBlank(line[0])) {
            const std::string more = TrimBlanks(line);
            if (!last.empty() && !more.empty()) fields[last] += " " + more;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = Lower(TrimBlanks(line.substr(0, colon)));
        if (name.empty()) continue;
        const std::string value = TrimBlanks(line.substr(colon + 1));
        const auto field = fields.emplace(name, value);
        if (!field.second) field.first->second += ", " + value;
        last = name;
    }
    return false;
}

// The last coding of "Transfer-Encoding", which frames the body.
bool IsChunked(const std::string& encodings) {
    const std::size_t comma = encodings.rfind(',');
    return Lower(TrimBlanks(comma == std::string::npos ? encodings : encodings.substr(comma + 1))) == "chunked";
}

// "Content-Length": one number, or the same number repeated; -1 otherwise.
long long ContentLength(const std::string& value) {
    long long length = -1;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        const std::string digits = TrimBlanks(value.substr(start, comma - start));
        if (digits.empty() || digits.size() > 15 || !std::all_of(digits.begin(), digits.end(), IsDigit)) return -1;
        const long long number = std::stoll(digits);
        if (length >= 0 && number != length) return -1;
        length = number;
        start = comma + 1;
    }
    return length;
}

enum class Chunks { kPartial, kWhole, kBroken };

// Joins the chunks from `at`: each a size in hexadecimal (maybe followed by
// ";" and an extension) on a line of its own, then as many bytes and a line
// end. The chunk of size 0 is the last; the trailer fields after it are no
// body, and the empty line after them ends the reply.
Chunks ReadChunks(const std::string& text, std::size_t at, std::string& body) {
    constexpr unsigned long long kHuge = 1ull << 40;  // far past any reply that is read
    std::string line;
    while (NextLine(text, at, line)) {
        std::size_t i = 0;
        unsigned long long size = 0;
        for (; i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i])); ++i) {
            const int c = std::tolower(static_cast<unsigned char>(line[i]));
            const int digit = IsDigit(line[i]) ? c - '0' : c - 'a' + 10;
            size = std::min(size * 16 + static_cast<unsigned long long>(digit), kHuge);
        }
        const std::string rest = TrimBlanks(line.substr(i));
        if (i == 0 || (!rest.empty() && rest[0] != ';')) return Chunks::kBroken;
        if (size == 0) {
            while (NextLine(text, at, line)) {
                if (line.empty()) return Chunks::kWhole;
            }
            return Chunks::kPartial;
        }
        const std::size_t available = text.size() - at;
        if (size > available) {
            body.append(text, at, available);
            return Chunks::kPartial;
        }
        body.append(text, at, static_cast<std::size_t>(size));
        at += static_cast<std::size_t>(size);
        if (!NextLine(text, at, line)) return Chunks::kPartial;
        if (!line.empty()) return Chunks::kBroken;
    }
    return Chunks::kPartial;
}

struct ParsedReply {
    HttpPostReply reply;
    bool whole = false;
};

ParsedReply Parse(const std::string& text) {
    ParsedReply parsed;
    HttpPostReply& reply = parsed.reply;
    std::size_t at = 0;
    for (;;) {
        reply.status = 1000;
        reply.problem = HttpPostProblem::kInvalidReply;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        std::string line;
        const bool lineEnded = NextLine(text, at, line);
        if (!lineEnded) {
            line = text.substr(at);
            at = text.size();
        }
        int status = 0;
        if (!ReadStatusLine(line, status)) {
            parsed.whole = lineEnded;
            return parsed;
        }
        reply.status = status;
        reply.problem = HttpPostProblem::kNone;
        Fields fields;
        if (!ReadFields(text, at, fields)) return parsed;
        // An interim reply ("100 Continue" and the like) comes before the
        // final one; 101 would switch protocols, and is taken as final.
        if (status >= 100 && status < 200 && status != 101) continue;
        if (status == 204 || status == 304) {
            parsed.whole = true;
            return parsed;
        }
        const auto encoding = fields.find("transfer-encoding");
        if (encoding != fields.end()) {
            // Only chunks frame the body; another coding leaves it to the
            // connection's end.
            if (!IsChunked(encoding->second)) {
                reply.body = text.substr(at);
                return parsed;
            }
            const Chunks chunks = ReadChunks(text, at, reply.body);
            if (chunks == Chunks::kBroken) {
                reply.status = 1000;
                reply.problem = HttpPostProblem::kInvalidReply;
            }
            parsed.whole = chunks != Chunks::kPartial;
            return parsed;
        }
        const auto length = fields.find("content-length");
        const long long size = length == fields.end() ? -1 : ContentLength(length->second);
        if (size < 0) {
            reply.body = text.substr(at);
            return parsed;
        }
        const std::size_t available = text.size() - at;
        parsed.whole = static_cast<unsigned long long>(size) <= available;
        reply.body = text.substr(at, parsed.whole ? static_cast<std::size_t>(size) : available);
        return parsed;
    }
}

}  // namespace

HttpPostReply ParseHttpReply(const std::string& reply) { return Parse(reply).reply; }

bool IsWholeHttpReply(const std::string& received) { return Parse(received).whole; }
