// A name server's answer to the trophy sender's address query. The input is
// the name asked, a line feed, then the reply as it came off the socket; the
// query carries the reply's first two bytes as its id, so that a reply that
// echoes its question is read to its answers. Any reply reads to one of the
// four outcomes without reading past its end; only a reply to the query
// gives anything but "not ours", and an address comes from the reply's own
// bytes and stays what it is whatever follows it.
#include "trophies/dns_message.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string AddressBytes(std::uint32_t address) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((address >> shift) & 0xFF));
    return bytes;
}

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t feed = input.find('\n');
    const std::string name = input.substr(0, feed);
    const std::string reply = feed == std::string::npos ? std::string() : input.substr(feed + 1);
    const std::uint16_t id = reply.size() >= 2 ? static_cast<std::uint16_t>(static_cast<unsigned char>(reply[0]) << 8 |
                                                                            static_cast<unsigned char>(reply[1]))
                                               : 0;

    std::string query;
    if (!MakeAddressQuery(name, id, query)) return 0;
    // The header, the name (less one final dot) with a length byte in place
    // of each dot and one before it, the root's empty label, the type and the
    // class.
    const std::size_t nameSize = !name.empty() && name.back() == '.' ? name.size() - 1 : name.size();
    if (query.size() != 12 + nameSize + 2 + 4 || nameSize > 253) std::abort();
    std::uint32_t address = 0;
    // The query itself, echoed back, is no answer.
    if (ReadAddressAnswer(query, query, address) != DnsAnswer::kNotOurs) std::abort();

    const DnsAnswer answer = ReadAddressAnswer(reply, query, address);
    if (answer == DnsAnswer::kNotOurs) return 0;
    if (reply.size() < query.size() || reply.compare(0, 2, query, 0, 2) != 0 ||
        !SameNoCase(reply.substr(12, query.size() - 12), query.substr(12))) {
        std::abort();
    }
    if (answer == DnsAnswer::kAddress) {
        if (reply.find(AddressBytes(address), query.size()) == std::string::npos) std::abort();
        std::uint32_t again = 0;
        if (ReadAddressAnswer(reply + std::string(16, '\xC0'), query, again) != DnsAnswer::kAddress ||
            again != address) {
            std::abort();
        }
    }
    return 0;
}
