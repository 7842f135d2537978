#include "trophies/dns_message.h"

#include <cctype>

namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::uint16_t kTypeA = 1;
constexpr std::uint16_t kClassIn = 1;

void PutU16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value & 0xFF));
}

std::uint16_t U16(const std::string& text, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(text[at]) << 8 |
                                      static_cast<unsigned char>(text[at + 1]));
}

bool SameNoCase(const std::string& a, std::size_t aAt, const std::string& b, std::size_t bAt, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const int left = std::tolower(static_cast<unsigned char>(a[aAt + i]));
        const int right = std::tolower(static_cast<unsigned char>(b[bAt + i]));
        if (left != right) return false;
    }
    return true;
}

// Steps over a name at `at`: labels up to the empty one, or up to a pointer
// into the message, which ends the name where it stands. False for a name
// that runs past the message or holds a label type other than these two.
bool SkipName(const std::string& message, std::size_t& at) {
    while (at < message.size()) {
        const unsigned char length = static_cast<unsigned char>(message[at]);
        if (length == 0) {
            ++at;
            return true;
        }
        if ((length & 0xC0) == 0xC0) {
            if (at + 2 > message.size()) return false;
            at += 2;
            return true;
        }
        if ((length & 0xC0) != 0) return false;
        at += 1 + length;
    }
    return false;
}

}  // namespace

bool MakeAddressQuery(const std::string& name, std::uint16_t id, std::string& query) {
    std::string host = name;
    if (!host.empty() && host.back() == '.') host.pop_back();
    if (host.empty() || host.size() > 253) return false;
    query.clear();
    PutU16(query, id);
    PutU16(query, 0x0100);  // a standard query, recursion desired
    PutU16(query, 1);       // one question
    PutU16(query, 0);
    PutU16(query, 0);
    PutU16(query, 0);
    std::size_t start = 0;
    while (start <= host.size()) {
        std::size_t dot = host.find('.', start);
        if (dot == std::string::npos) dot = host.size();
        const std::size_t length = dot - start;
        if (length == 0 || length > 63) return false;
        query.push_back(static_cast<char>(length));
        query.append(host, start, length);
        start = dot + 1;
    }
    query.push_back('\0');
    PutU16(query, kTypeA);
    PutU16(query, kClassIn);
    return true;
}

DnsAnswer ReadAddressAnswer(const std::string& reply, const std::string& query, std::uint32_t& address) {
    // A reply carries the query's id and its question as it was asked.
    if (reply.size() < query.size() || query.size() < kHeaderSize || U16(reply, 0) != U16(query, 0) ||
        (reply[2] & 0x80) == 0 || U16(reply, 4) != 1 ||
        !SameNoCase(reply, kHeaderSize, query, kHeaderSize, query.size() - kHeaderSize)) {
        return DnsAnswer::kNotOurs;
    }
    const int opcode = (static_cast<unsigned char>(reply[2]) >> 3) & 0x0F;
    const int rcode = reply[3] & 0x0F;
    if (opcode != 0) return DnsAnswer::kNotOurs;
    if (rcode == 3) return DnsAnswer::kNoAddress;  // no such name
    if (rcode != 0) return DnsAnswer::kServerFailed;

    std::size_t at = query.size();
    const std::uint16_t answers = U16(reply, 6);
    for (std::uint16_t i = 0; i < answers; ++i) {
        if (!SkipName(reply, at) || at + 10 > reply.size()) return DnsAnswer::kServerFailed;
        const std::uint16_t type = U16(reply, at);
        const std::uint16_t klass = U16(reply, at + 2);
        const std::uint16_t length = U16(reply, at + 8);
        at += 10;
        if (at + length > reply.size()) return DnsAnswer::kServerFailed;
        // An alias (CNAME) comes before the addresses of the name it names.
        if (type == kTypeA && klass == kClassIn && length == 4) {
            address = static_cast<std::uint32_t>(static_cast<unsigned char>(reply[at])) << 24 |
                      static_cast<std::uint32_t>(static_cast<unsigned char>(reply[at + 1])) << 16 |
                      static_cast<std::uint32_t>(static_cast<unsigned char>(reply[at + 2])) << 8 |
                      static_cast<std::uint32_t>(static_cast<unsigned char>(reply[at + 3]));
            return DnsAnswer::kAddress;
        }
        at += length;
    }
    // A reply cut to fit its datagram may have lost the addresses.
    const bool truncated = (reply[2] & 0x02) != 0;
    return truncated ? DnsAnswer::kServerFailed : DnsAnswer::kNoAddress;
}
