// The two DNS messages of a name look-up: the question for a name's IPv4
// address and the name server's answer to it.
#pragma once

#include <cstdint>
#include <string>

// The query for `name`'s address (type A, class IN, recursion desired), with
// the id `id`. False when the name cannot be asked for: an empty label, a
// label longer than 63 bytes or a name longer than 253.
bool MakeAddressQuery(const std::string& name, std::uint16_t id, std::string& query);

enum class DnsAnswer {
    kAddress,       // `address` holds the first IPv4 address of the answer
    kNoAddress,     // the name does not exist, or has no IPv4 address
    kServerFailed,  // the server could not answer (or answered nonsense): ask another
    kNotOurs,       // not a reply to `query`: wait on for the real one
};

// Reads a name server's reply to `query`. `address` is in host byte order.
DnsAnswer ReadAddressAnswer(const std::string& reply, const std::string& query, std::uint32_t& address);
