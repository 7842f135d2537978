// Reading the trophy server's HTTP reply as it comes off the connection.
#pragma once

#include <string>

// What went wrong with a post, beyond its status.
enum class HttpPostProblem {
    kNone,
    kNameNotFound,     // the host's name has no address (status 1001)
    kNameTimedOut,     // no name server answered within the time-out (status 1001)
    kNoConnection,     // the host did not take the connection (status 1001)
    kSendFailed,       // the connection was lost while the request went out (status 1000)
    kTimedOut,         // no whole reply within the time-out (status 1000)
    kTooLong,          // the reply was longer than kMaxHttpReply (status 1000, no body)
    kInvalidReply,     // the reply is not HTTP, or its chunks are broken (status 1000)
};

struct HttpPostReply {
    int status = 1001;  // an HTTP status, 1000 invalid reply, 1001 no connection
    std::string body;
    HttpPostProblem problem = HttpPostProblem::kNoConnection;
};

// Reads a reply as it came off the connection: the status line (1000 when it
// is not "HTTP/d.d" and a number), the header fields ("name:value", with or
// without blanks around the value, names in any case, up to the empty line),
// and the body. Interim replies (1xx other than 101) before the final one are
// skipped. The body is framed as HTTP frames it: none for 204 and 304, its
// chunks joined under "Transfer-Encoding: chunked", its Content-Length bytes,
// or else the rest of the text. A reply cut short keeps what came of it.
HttpPostReply ParseHttpReply(const std::string& reply);

// Whether `received` holds the whole final reply, by its chunks or its
// Content-Length (or a reply that cannot be HTTP): the client then stops
// reading, even from a server that keeps the connection open. A reply framed
// by the connection's end is never whole before that end.
bool IsWholeHttpReply(const std::string& received);
