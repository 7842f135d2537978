// One HTTP POST over an SFML TCP socket, bounded in time and in size as a
// whole.
#pragma once

#include <cstddef>
#include <string>

struct HttpPostReply {
    int status = 1001;     // an HTTP status, 1000 invalid reply, 1001 no connection
    std::string body;
    bool timedOut = false; // no reply within the time-out (status 1000)
    bool tooLong = false;  // the reply was longer than kMaxHttpReply (status 1000, no body)
};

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

// Reads a whole reply as it came off the connection: the status line (1000
// when it is not "HTTP/d.d" and a number), the header fields, and the body,
// which is the rest of the reply, or its chunks joined when the reply says
// "Transfer-Encoding: chunked".
HttpPostReply ParseHttpReply(const std::string& reply);

// Posts `body` to `path` on `host` (HTTP/1.1, the fields "Host",
// "Accept: */*", "Content-Type: application/x-www-form-urlencoded",
// "Content-Length" and "Connection: close") and gives the status and the
// reply body. Returns within `seconds`: a connection that does not come
// about in time gives 1001, and a server that takes longer to answer gives
// 1000 with `timedOut`; the connection is then closed, so that nothing of
// the exchange outlives it for long.
HttpPostReply PostWithin(const std::string& host, const std::string& path, const std::string& body,
                         float seconds);
