#include "trophies/http_post.h"

#include <SFML/Network/Http.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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

namespace {

// What the client thread hands back; shared, so that a client thread that
// outlives its wait still has it.
struct Exchange {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    HttpPostReply reply;
};

}  // namespace

HttpPostReply PostWithin(const std::string& host, const std::string& path, const std::string& body,
                         float seconds) {
    sf::Http::Request request("/", sf::Http::Request::Get, "");
    request.setMethod(sf::Http::Request::Post);
    request.setUri(path);
    request.setBody(body);
    request.setHttpVersion(1, 1);
    request.setField("Accept", "*/*");
    request.setField("Content-Type", "application/x-www-form-urlencoded");

    const HostAndPort target = SplitHostPort(host);
    const float limit = std::max(seconds, 0.1f);
    // The connection's own limit ends a little before the whole one, so that
    // a server that cannot be reached is told from one that does not answer.
    const float connectLimit = limit - std::min(0.5f, limit / 4.0f);

    auto exchange = std::make_shared<Exchange>();
    // sf::Http has no limit on the wait for the reply, so the client runs on
    // a thread of its own and is waited for only as long as the limit allows.
    std::thread client([exchange, request, target, connectLimit] {
        sf::Http http;
        http.setHost(target.host, target.port);
        const sf::Http::Response response = http.sendRequest(request, sf::seconds(connectLimit));
        std::lock_guard<std::mutex> lock(exchange->mutex);
        exchange->reply.status = response.getStatus();
        exchange->reply.body = response.getBody();
        exchange->done = true;
        exchange->finished.notify_all();
    });

    std::unique_lock<std::mutex> lock(exchange->mutex);
    const auto wait = std::chrono::duration<float>(limit);
    if (exchange->finished.wait_for(lock, wait, [&] { return exchange->done; })) {
        HttpPostReply reply = exchange->reply;
        lock.unlock();
        client.join();
        return reply;
    }
    lock.unlock();
    client.detach();
    HttpPostReply reply;
    reply.status = 1000;
    reply.timedOut = true;
    return reply;
}
