#include "local_name_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace testing_support {

namespace {

// DNS numbers go high byte first, whatever the machine's own order: 0x8180 is sent as 81 80.
void PutU16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

// Writes a dotted name in DNS form, each label after its length and a zero at the end:
// "real.example" becomes 4 real 7 example 0, 14 bytes. A label must stay below 64 bytes, as larger
// length bytes mean something else in DNS.
std::string Labels(const std::string& name) {
    std::string out;
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t dot = name.find('.', start);
        if (dot == std::string::npos) dot = name.size();
        out.push_back(static_cast<char>(dot - start));
        out.append(name, start, dot - start);
        start = dot + 1;
    }
    out.push_back('\0');
    return out;
}

// The question's name, dotted and in lower case; its end in `end`.
std::string QuestionName(const std::string& query, std::size_t& end) {
    std::string name;
    // The name starts right after the fixed 12-byte header.
    std::size_t at = 12;
    while (at < query.size() && query[at] != 0) {
        const std::size_t length = static_cast<unsigned char>(query[at]);
        if (!name.empty()) name += '.';
        for (std::size_t i = 1; i <= length && at + i < query.size(); ++i) {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(query[at + i])));
        }
        at += 1 + length;
    }
    // In a query that is cut short this can lie past its end. Serve uses it only as a count for
    // substr, which stops at the end of the text.
    end = at + 1 + 4;  // the closing zero, type and class
    return name;
}

}  // namespace

// Bind comes first: the thread needs the socket, and if Bind throws, no thread has been started.
LocalNameServer::LocalNameServer(Addresses addresses) : addresses_(std::move(addresses)) {
    Bind();
    thread_ = std::thread(&LocalNameServer::Serve, this);
}

// The port is bound but nobody reads it, so queries arrive and get no answer, as with a server
// that hangs.
LocalNameServer::LocalNameServer(Silent) { Bind(); }

LocalNameServer::~LocalNameServer() {
    // The thread sees the flag within one poll timeout, about 20 ms. It must be joined before the
    // socket is closed, or it could go on using a descriptor that is gone.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
}

void LocalNameServer::Bind() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the system picks a free one, and getsockname below tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("can't bind a UDP port of 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
}

void LocalNameServer::Serve() {
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        char buffer[512];
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t size =
            ::recvfrom(fd_, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Drops failed reads and anything too short for a header, without counting it.
        if (size < 12) continue;
        ++queries_;
        const std::string query(buffer, static_cast<std::size_t>(size));
        std::size_t questionEnd = 0;
        const auto found = addresses_.find(QuestionName(query, questionEnd));

        // The client matches a reply to its query by these two bytes, the id.
        std::string reply = query.substr(0, 2);
        PutU16(reply, found == addresses_.end() ? 0x8183 : 0x8180);  // an answer, or no such name
        PutU16(reply, 1);
        PutU16(reply, found == addresses_.end() ? 0 : 2);
        PutU16(reply, 0);
        PutU16(reply, 0);
        // Only the question is sent back. Records that follow it in the query are left out, in
        // keeping with the zero counts above. Its type is not looked at, so a query for an IPv6
        // address gets this same answer.
        reply += query.substr(12, questionEnd - 12);
        if (found != addresses_.end()) {
            const std::string alias = Labels("real.example");
            reply += "\xC0\x0C";  // the question's name
            PutU16(reply, 5);     // CNAME
            PutU16(reply, 1);
            // A lifetime of 60 seconds. The length is given because the text starts with zero
            // bytes, which would otherwise end it at once.
            reply += std::string("\0\0\0\x3C", 4);
            PutU16(reply, static_cast<unsigned>(alias.size()));
            reply += alias;
            // The second copy is not a repeat: the first is the CNAME's data, this one the name
            // that the address record below belongs to.
            reply += alias;
            PutU16(reply, 1);  // A
            PutU16(reply, 1);
            reply += std::string("\0\0\0\x3C", 4);
            PutU16(reply, 4);
            in_addr address{};
            ::inet_pton(AF_INET, found->second.c_str(), &address);
            reply.append(reinterpret_cast<const char*>(&address), 4);
        }
        ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    }
}

}  // namespace testing_support
