#include "trophies/http_post.h"

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/TcpSocket.hpp>

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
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

// Header lines up to the empty one, by lower-case name.
void ReadFields(std::istream& in, std::map<std::string, std::string>& fields) {
    std::string line;
    while (std::getline(in, line) && line.size() > 2) {
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 2);
        if (!value.empty() && value.back() == '\r') value.pop_back();
        fields[Lower(line.substr(0, colon))] = value;
    }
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

// What the client thread and the waiting one share; shared, so that a client
// thread that outlives its wait still has it.
struct Exchange {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;        // the wait is over: the client only ends
    bool open = false;             // the connection below is up
    sf::SocketHandle handle{};
    HttpPostReply reply;
};

// The client's side: resolve, connect, send, and read to the end of the
// reply, at most kMaxHttpReply bytes of it.
void RunClient(const std::shared_ptr<Exchange>& exchange, const std::string& name, unsigned short port,
               const std::string& request, float connectLimit) {
    HttpPostReply reply;
    Connection socket;
    const sf::IpAddress address = name.empty() ? sf::IpAddress::None : sf::IpAddress(name);
    if (address != sf::IpAddress::None &&
        socket.connect(address, port, sf::seconds(connectLimit)) == sf::Socket::Done) {
        {
            std::lock_guard<std::mutex> lock(exchange->mutex);
            if (exchange->abandoned) return;
            exchange->handle = socket.getHandle();
            exchange->open = true;
        }
        if (socket.send(request.data(), request.size()) == sf::Socket::Done) {
            std::string received;
            char buffer[1024];
            std::size_t size = 0;
            while (received.size() <= kMaxHttpReply &&
                   socket.receive(buffer, sizeof(buffer), size) == sf::Socket::Done) {
                received.append(buffer, size);
            }
            if (received.size() > kMaxHttpReply) {
                reply.status = 1000;
                reply.tooLong = true;
            } else {
                reply = ParseHttpReply(received);
            }
        }
        {
            // Closed only once the waiting side can no longer reach it.
            std::lock_guard<std::mutex> lock(exchange->mutex);
            exchange->open = false;
        }
        socket.disconnect();
    }
    std::lock_guard<std::mutex> lock(exchange->mutex);
    if (exchange->abandoned) return;
    exchange->reply = std::move(reply);
    exchange->done = true;
    exchange->finished.notify_all();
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

HttpPostReply ParseHttpReply(const std::string& text) {
    HttpPostReply reply;
    reply.status = 1000;
    std::istringstream in(text);
    std::string version;
    in >> version;
    if (version.size() < 8 || !StartsWithNoCase(version, "http/") || version[6] != '.' ||
        !std::isdigit(static_cast<unsigned char>(version[5])) ||
        !std::isdigit(static_cast<unsigned char>(version[7]))) {
        return reply;
    }
    int status = 0;
    if (!(in >> status)) return reply;
    reply.status = status;
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');

    std::map<std::string, std::string> fields;
    ReadFields(in, fields);
    const auto encoding = fields.find("transfer-encoding");
    if (encoding == fields.end() || Lower(encoding->second) != "chunked") {
        reply.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return reply;
    }
    // Each chunk: its length in hexadecimal on a line of its own, then as
    // many bytes; the reply is short, so a length cannot run far. The chunk
    // of length 0 is the last: any header fields after it are no body.
    std::size_t length = 0;
    while (in >> std::hex >> length && length > 0) {
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        std::istreambuf_iterator<char> it(in);
        for (std::size_t i = 0; i < length && it != std::istreambuf_iterator<char>(); ++i) reply.body.push_back(*it++);
    }
    return reply;
}

HttpPostReply PostWithin(const std::string& host, const std::string& path, const std::string& body,
                         float seconds) {
    const HostAndPort target = SplitHostPort(host);
    // SFML's socket speaks plain HTTP only: an "https://" host is not reached.
    const std::string name = StartsWithNoCase(target.host, "https://") ? "" : HostName(target.host);
    const unsigned short port = target.port == 0 ? 80 : target.port;
    const std::string request = RequestText(HostField(target), path, body);

    const float limit = std::max(seconds, 0.1f);
    // The connection's own limit ends a little before the whole one, so that
    // a server that cannot be reached is told from one that does not answer.
    const float connectLimit = limit - std::min(0.5f, limit / 4.0f);

    auto exchange = std::make_shared<Exchange>();
    // Name look-up has no limit of its own, so the client runs on a thread of
    // its own and is waited for only as long as the limit allows.
    std::thread client([exchange, name, port, request, connectLimit] {
        RunClient(exchange, name, port, request, connectLimit);
    });

    std::unique_lock<std::mutex> lock(exchange->mutex);
    const auto wait = std::chrono::duration<float>(limit);
    if (exchange->finished.wait_for(lock, wait, [&] { return exchange->done; })) {
        HttpPostReply reply = exchange->reply;
        lock.unlock();
        client.join();
        return reply;
    }
    // Too late: the connection is shut down, which ends the client's send or
    // read at once; a client still looking the name up ends when the look-up
    // does, and finds the exchange abandoned.
    exchange->abandoned = true;
    const bool open = exchange->open;
    if (open) ::shutdown(exchange->handle, SHUT_RDWR);
    lock.unlock();
    if (open) {
        client.join();
    } else {
        client.detach();
    }
    HttpPostReply reply;
    reply.status = 1000;
    reply.timedOut = true;
    return reply;
}
