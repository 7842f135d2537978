// Looks a host name up by its IPv4 address, and gives up at a deadline. The
// system's look-up cannot be stopped once asked: a name server that never
// answers would hold it, with its thread and socket, long after the send has
// given up. This one reads the hosts file, then asks the name servers itself
// and closes its sockets when it returns.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct NameServer {
    std::string address;      // numeric, IPv4 or IPv6
    unsigned short port = 53;
};

struct NameLookupSettings {
    std::string hostsFile;            // read before the servers are asked; "" for none
    std::vector<NameServer> servers;  // asked all at once, the first answer taken
    std::vector<std::string> search;  // domains put after a name, as the resolver does
};

// "/etc/hosts" and what "/etc/resolv.conf" says.
NameLookupSettings SystemNameLookupSettings();

// The name servers ("nameserver", at most three; 127.0.0.1 when there is
// none) and the search domains ("search" or "domain", the last one given) of
// a resolv.conf text.
void ReadResolverConf(const std::string& text, NameLookupSettings& settings);

enum class NameLookup { kFound, kNotFound, kTimedOut };

// A numeric address stands for itself; else the hosts file, then the
// servers, for the name and the names the search domains make of it (those
// first for a name without a dot, after it for one with a dot; none after a
// name that ends with a dot). The servers are asked again each second until
// one answers or the deadline comes. `address` is in host byte order.
NameLookup LookUpAddress(const std::string& name, const NameLookupSettings& settings,
                         std::chrono::steady_clock::time_point deadline, std::uint32_t& address);
