// One HTTP POST over an SFML TCP socket, bounded in time and in size as a
// whole.
#pragma once

#include "trophies/http_reply.h"
#include "trophies/name_lookup.h"

#include <cstddef>
#include <string>

// The most of a reply, head and body, that is read: the server answers with
// a code and a link.
constexpr std::size_t kMaxHttpReply = 16 * 1024;

struct HostAndPort {
    std::string host;          // as given, "http://" kept
    unsigned short port = 0;   // 0: the default port, 80
};
// "name", "name:port", "http://name:port/" ...: a port after the last colon
// is taken off the host when it is a number from 1 to 65535.
HostAndPort SplitHostPort(const std::string& host);
// The request's "Host" field: the name without "http://" or a closing slash,
// with ":port" after it when the port is not 80.
std::string HostField(const HostAndPort& target);

// Posts `body` to `path` on `host` (HTTP/1.1, the fields "Host",
// "Accept: */*", "Content-Type: application/x-www-form-urlencoded",
// "Content-Length" and "Connection: close") and gives the status and the
// reply body, read up to the end of the reply (the server may keep the
// connection open after it). The host's name is looked up as `lookup` says.
// Returns within `seconds`: a name or connection that does not come about in
// time gives 1001, a request that cannot be sent whole 1000, and a server
// that takes longer to answer 1000 with kTimedOut; nothing of the exchange
// (thread, socket) outlives the call.
HttpPostReply PostWithin(const std::string& host, const std::string& path, const std::string& body,
                         float seconds, const NameLookupSettings& lookup);
