// The trophy server's HTTP reply read as it comes: its header fields and
// where the reply ends.
#include "trophies/http_reply.h"

#include <gtest/gtest.h>

namespace {

// Sizes are hexadecimal: 5 covers "head" and its line feed, and C covers the 12 bytes of
// "CODE=2&URL=l". The line feed inside the first chunk is data, so a reader that splits chunks by
// lines instead of by size would lose it.
const char kChunks[] = "5\r\nhead\n\r\nC\r\nCODE=2&URL=l\r\n0\r\n\r\n";

// Each head announces a chunked body in a different spelling. If the field were missed, the size
// lines would stay in the body and the reply, having no length either, would not count as whole.
TEST(HttpReply, HeaderFieldsAsHttpAllowsThem) {
    const struct {
        const char* what;
        std::string head;  // after the status line, up to the empty line
    } cases[] = {
        {"no blank after the colon", "Transfer-Encoding:chunked\r\n"},
        {"a tab and blanks after the value", "Transfer-Encoding:\tchunked \r\n"},
        {"the name and value in any case", "TRANSFER-encoding: Chunked\r\n"},
        {"short lines before it", "A:\r\nB\r\nX:1\r\nTransfer-Encoding: chunked\r\n"},
        {"line feeds alone", "Server: t\nTransfer-Encoding: chunked\n"},
        {"a field continued on the next line", "X-Note: a\r\n b\r\nTransfer-Encoding: chunked\r\n"},
        {"chunked after another coding", "Transfer-Encoding: identity\r\nTransfer-Encoding: chunked\r\n"},
    };
    for (const auto& c : cases) {
        // The empty line that closes the head uses the same line ending as the fields before it,
        // so the case with bare line feeds has no carriage return there. The status line keeps its
        // own in every case.
        const std::string emptyLine = c.head.find('\r') == std::string::npos ? "\n" : "\r\n";
        const std::string reply = "HTTP/1.1 200 OK\r\n" + c.head + emptyLine + kChunks;
        const HttpPostReply parsed = ParseHttpReply(reply);
        EXPECT_EQ(parsed.status, 200) << c.what;
        EXPECT_EQ(parsed.body, "head\nCODE=2&URL=l") << c.what;
        EXPECT_TRUE(IsWholeHttpReply(reply)) << c.what;
    }
}

// IsWholeHttpReply tells whether reading can stop, and ParseHttpReply makes what it can of the
// same bytes, complete or not. The cases pin both, because a caller may have to parse a reply that
// was cut off.
TEST(HttpReply, EndsWhereItSaysItEnds) {
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    const struct {
        const char* what;
        std::string received;
        // True also for a reply that more bytes could not mend, such as a chunk size of "zz" or a
        // first line that is not HTTP. False where only the connection's end can settle it.
        bool whole;
        // For a reply cut off in its status line this is just the digits so far: "HTTP/1.1 2"
        // gives 2. A broken chunk turns a 200 into 1000.
        int status;
        // What arrived of the body, even if the reply is short: 4 of 5 declared bytes still give
        // "abcd". Bytes past the declared length are dropped.
        std::string body;
    } cases[] = {
        {"by its length", ok + "Content-Length: 4\r\n\r\nabcd", true, 200, "abcd"},
        {"short of its length", ok + "Content-Length: 5\r\n\r\nabcd", false, 200, "abcd"},
        {"bytes past its length", ok + "Content-Length: 2\r\n\r\nabcd", true, 200, "ab"},
        {"its length twice", ok + "Content-Length: 2\r\nContent-Length: 2\r\n\r\nabcd", true, 200, "ab"},
        {"two lengths: up to the connection's end", ok + "Content-Length: 2, 3\r\n\r\nabcd", false, 200, "abcd"},
        {"no length: up to the connection's end", ok + "\r\nabcd", false, 200, "abcd"},
        {"by its last chunk", ok + "Transfer-Encoding: chunked\r\n\r\n2;x=1\r\nab\r\n0\r\nX: 1\r\n\r\nmore", true, 200,
         "ab"},
        {"before the last chunk's trailer ends", ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\nX: 1\r\n",
         false, 200, "ab"},
        {"inside a chunk", ok + "Transfer-Encoding: chunked\r\n\r\n4\r\nab", false, 200, "ab"},
        {"a chunk size that is no number", ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n", true, 1000, ""},
        {"a chunk longer than its size", ok + "Transfer-Encoding: chunked\r\n\r\n1\r\nab\r\n0\r\n\r\n", true, 1000,
         "a"},
        {"after an interim reply", "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 2\r\n\r\nab", true, 200,
         "ab"},
        {"only an interim reply", "HTTP/1.1 100 Continue\r\nX: 1\r\n\r\n", false, 1000, ""},
        {"204 has no body", "HTTP/1.1 204 No Content\r\n\r\n", true, 204, ""},
        {"the head not ended", ok + "Content-Length: 2\r\n", false, 200, ""},
        {"not HTTP", "SMTP ready\r\n", true, 1000, ""},
        {"the status line not ended", "HTTP/1.1 2", false, 2, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWholeHttpReply(c.received), c.whole) << c.what;
        const HttpPostReply parsed = ParseHttpReply(c.received);
        EXPECT_EQ(parsed.status, c.status) << c.what;
        EXPECT_EQ(parsed.body, c.body) << c.what;
    }
}

}  // namespace
