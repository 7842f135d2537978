// A name server for tests on a free UDP port of 127.0.0.1. It answers each
// query for a name it was given with an alias and then the name's address
// (as a recursive server answers a name behind a CNAME), and any other name
// with "no such name". A silent one never reads a query.
#pragma once

#include "trophies/name_lookup.h"

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace testing_support {

class LocalNameServer {
public:
    // Names (in lower case) and their dotted IPv4 addresses.
    using Addresses = std::map<std::string, std::string>;
    explicit LocalNameServer(Addresses addresses);
    struct Silent {};
    explicit LocalNameServer(Silent);
    ~LocalNameServer();
    LocalNameServer(const LocalNameServer&) = delete;
    LocalNameServer& operator=(const LocalNameServer&) = delete;

    NameServer Address() const { return NameServer{"127.0.0.1", static_cast<unsigned short>(port_)}; }
    int Queries() const { return queries_; }

private:
    void Bind();
    void Serve();

    Addresses addresses_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> queries_{0};
    std::thread thread_;
};

}  // namespace testing_support
