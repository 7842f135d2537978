#include "trophies/http_post.h"

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/TcpSocket.hpp>

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    return Lower(text.substr(0, start.size())) == start;
}

// The host's name: without "http://" and without closing slashes.
std::string HostName(const std::string& host) {
    std::string name = StartsWithNoCase(host, "http://") ? host.substr(7) : host;
    while (!name.empty() && name.back() == '/') name.pop_back();
    return name;
}

std::string RequestText(const std::string& hostField, const std::string& path, const std::string& body) {
    std::string uri = path.empty() || path[0] != '/' ? "/" + path : path;
    return "POST " + uri + " HTTP/1.1\r\n" + "Host: " + hostField + "\r\n" + "Accept: */*\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\n" + "Content-Length: " +
           std::to_string(body.size()) + "\r\n" + "Connection: close\r\n\r\n" + body;
}

// The socket with its handle in reach, so that the waiting side can shut the
// connection down while the client is blocked on it.
class Connection : public sf::TcpSocket {
public:
    using sf::TcpSocket::getHandle;
};

using Clock = std::chrono::steady_clock;

// What the client thread and the waiting one share.
struct Exchange {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;  // the wait is over: the client only ends
    bool connected = false;  // the connection came about
    bool open = false;       // the connection below is up
    sf::SocketHandle handle{};
    HttpPostReply reply;
};

// Sends the request and reads the reply up to its end, or up to the
// connection's end when the reply does not say where it ends; at most
// kMaxHttpReply bytes of it.
HttpPostReply Talk(Connection& socket, const std::string& request) {
    HttpPostReply reply;
    if (socket.send(request.data(), request.size()) != sf::Socket::Done) {
        reply.status = 1000;
        reply.problem = HttpPostProblem::kSendFailed;
        return reply;
    }
    std::string received;
    char buffer[1024];
    std::size_t size = 0;
    while (socket.receive(buffer, sizeof(buffer), size) == sf::Socket::Done) {
        received.append(buffer, size);
        if (IsWholeHttpReply(received.substr(0, kMaxHttpReply))) break;
        if (received.size() > kMaxHttpReply) {
            reply.status = 1000;
            reply.problem = HttpPostProblem::kTooLong;
            return reply;
        }
    }
    return ParseHttpReply(received);
}

// The client's side: look the name up and connect, both by `connectBy`,
// then talk. Every step ends by itself or when the waiting side shuts the
// connection down, so the client can always be waited for.
void RunClient(Exchange& exchange, const std::string& name, unsigned short port, const std::string& request,
               const NameLookupSettings& lookup, Clock::time_point connectBy) {
    HttpPostReply reply;
    std::uint32_t address = 0;
    switch (LookUpAddress(name, lookup, connectBy, address)) {
        case NameLookup::kNotFound:
            reply.problem = HttpPostProblem::kNameNotFound;
            break;
        case NameLookup::kTimedOut:
            reply.problem = HttpPostProblem::kNameTimedOut;
            break;
        case NameLookup::kFound: {
            Connection socket;
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(connectBy - Clock::now());
            // A limit of zero would make the connection wait without one.
            if (left.count() <= 0 ||
                socket.connect(sf::IpAddress(address), port, sf::microseconds(left.count())) != sf::Socket::Done) {
                break;
            }
            {
                std::lock_guard<std::mutex> lock(exchange.mutex);
                if (exchange.abandoned) return;
                exchange.handle = socket.getHandle();
                exchange.open = true;
                exchange.connected = true;
            }
            reply = Talk(socket, request);
            {
                // Closed only once the waiting side can no longer reach it.
                std::lock_guard<std::mutex> lock(exchange.mutex);
                exchange.open = false;
            }
            socket.disconnect();
            break;
        }
    }
    std::lock_guard<std::mutex> lock(exchange.mutex);
    exchange.reply = std::move(reply);
    exchange.done = true;
    exchange.finished.notify_all();
}

}  // namespace

HostAndPort SplitHostPort(const std::string& host) {
    HostAndPort result{host, 0};
    const std::size_t scheme = host.find("://");
    const std::size_t nameStart = scheme == std::string::npos ? 0 : scheme + 3;
    std::string rest = host.substr(nameStart);
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos) return result;
    const std::string digits = rest.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return result;
    }
    const long port = std::stol(digits);
    if (port < 1 || port > 65535) return result;
    result.host = host.substr(0, nameStart) + rest.substr(0, colon);
    result.port = static_cast<unsigned short>(port);
    return result;
}

std::string HostField(const HostAndPort& target) {
    const std::string name = HostName(target.host);
    return target.port == 0 || target.port == 80 ? name : name + ":" + std::to_string(target.port);
}

HttpPostReply PostWithin(const std::string& host, const std::string& path, const std::string& body,
                         float seconds, const NameLookupSettings& lookup) {
    const Clock::time_point start = Clock::now();
    const HostAndPort target = SplitHostPort(host);
    // SFML's socket speaks plain HTTP only: an "https://" host is not reached.
    const std::string name = StartsWithNoCase(target.host, "https://") ? "" : HostName(target.host);
    const unsigned short port = target.port == 0 ? 80 : target.port;
    const std::string request = RequestText(HostField(target), path, body);

    const float limit = std::max(seconds, 0.1f);
    // The look-up and the connection end a little before the whole limit, so
    // that a server that cannot be reached is told from one that does not
    // answer.
    const float connectLimit = limit - std::min(0.5f, limit / 4.0f);
    const Clock::time_point connectBy =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(connectLimit));

    // The client runs on a thread of its own, so that the wait can end a send
    // or a read that the server holds up; every other step ends by itself.
    Exchange exchange;
    std::thread client([&exchange, &name, port, &request, &lookup, connectBy] {
        RunClient(exchange, name, port, request, lookup, connectBy);
    });

    std::unique_lock<std::mutex> lock(exchange.mutex);
    const auto wait = std::chrono::duration<float>(limit);
    if (exchange.finished.wait_for(lock, wait, [&] { return exchange.done; })) {
        HttpPostReply reply = exchange.reply;
        lock.unlock();
        client.join();
        return reply;
    }
    // Too late: the connection is shut down, which ends the client's send or
    // read at once; a client still looking the name up or connecting ends
    // by itself at `connectBy`, which has passed or is about to.
    exchange.abandoned = true;
    if (exchange.open) ::shutdown(exchange.handle, SHUT_RDWR);
    HttpPostReply reply;
    if (exchange.connected) {
        reply.status = 1000;
        reply.problem = HttpPostProblem::kTimedOut;
    }
    lock.unlock();
    client.join();
    return reply;
}
