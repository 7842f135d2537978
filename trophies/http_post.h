// One HTTP POST through SFML's HTTP client, bounded in time as a whole.
#pragma once

#include <string>

struct HttpPostReply {
    int status = 1001;     // the client's status: an HTTP status, 1000 invalid reply, 1001 no connection
    std::string body;
    bool timedOut = false; // no reply within the time-out (status 1000)
};

struct HostAndPort {
    std::string host;          // as sf::Http::setHost takes it, "http://" kept
    unsigned short port = 0;   // 0: the client's default port
};
// "name", "name:port", "http://name:port/" ...: a port after the last colon
// is taken off the host when it is a number from 1 to 65535.
HostAndPort SplitHostPort(const std::string& host);

// Posts `body` to `path` on `host` (HTTP/1.1, "Accept: */*", "Content-Type:
// application/x-www-form-urlencoded", and the fields the client adds itself)
// and gives the client's status and the reply body. Returns within
// `seconds`: a connection that does not come about in time gives 1001, and a
// server that takes longer to answer gives 1000 with `timedOut`; the
// exchange is then left to end on its own.
HttpPostReply PostWithin(const std::string& host, const std::string& path, const std::string& body,
                         float seconds);
