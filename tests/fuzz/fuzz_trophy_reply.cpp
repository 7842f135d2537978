// The trophy server's HTTP reply, its body's code and link, and the request
// body's scrambling: any reply reads to a code and a link that came from it,
// a reply found whole reads the same whatever follows it on the connection,
// and any text that scrambles reads back whole.
#include "trophies/http_post.h"
#include "trophies/scramble.h"
#include "trophies/server_reply.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    const ServerReply reply = ReadServerReply(input);
    if (reply.url.size() > 259 || input.find(reply.url) == std::string::npos) std::abort();
    if (!reply.hasCode && (reply.code != 0 || !reply.url.empty())) std::abort();
    (void)ResultCodeForStatus(static_cast<int>(size));
    // The whole HTTP reply as it came off the connection: its body is made of
    // its own bytes.
    const HttpPostReply http = ParseHttpReply(input);
    if (http.body.size() > size) std::abort();
    // The sender stops reading at a whole reply: what a server sends after it
    // changes nothing.
    if (IsWholeHttpReply(input)) {
        const HttpPostReply more = ParseHttpReply(input + "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nCODE=0\n");
        if (more.status != http.status || more.body != http.body || more.problem != http.problem) std::abort();
    }

    std::string text = input;
    if (ScrambleText(text)) {
        if (text.find('\n') != std::string::npos || text.find('\t') != std::string::npos) std::abort();
        if (!UnscrambleText(text) || text != input) std::abort();
    } else if (text != input) {
        std::abort();
    }
    // Whatever the server is sent, reading it back never goes wrong.
    std::string any = input;
    if (!UnscrambleText(any) && any != input) std::abort();
    return 0;
}
