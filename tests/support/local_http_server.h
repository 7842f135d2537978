// A small HTTP server for tests: it listens on 127.0.0.1 on a free port,
// reads each request whole (head and Content-Length body), keeps it, and
// sends a fixed reply and closes, sends it and keeps the connection open, or
// says nothing and keeps the connection open. Or it resets each connection
// as soon as the request starts to come. It serves one connection after
// another, on a thread of its own, and stops by itself after its lifetime.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string uri;
        std::string version;                        // "HTTP/1.1"
        std::map<std::string, std::string> fields;  // by lower-case name
        std::string body;
    };

    // Sends `reply` as it is (see Reply) after each request, then closes.
    explicit LocalHttpServer(const std::string& reply, double lifetime_seconds = 60);
    // Sends `reply` after each request and holds the connection open.
    struct KeepOpen {};
    LocalHttpServer(const std::string& reply, KeepOpen, double lifetime_seconds = 60);
    // Reads each request and never answers.
    struct Silent {};
    explicit LocalHttpServer(Silent, double lifetime_seconds = 60);
    // Reads nothing, with a small receive buffer, and resets each connection
    // once the request starts to come (each counts as an empty request).
    struct Reset {};
    explicit LocalHttpServer(Reset, double lifetime_seconds = 60);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // A whole reply with that status, a Content-Length and the body.
    static std::string Reply(int status, const std::string& body);
    // A port of 127.0.0.1 that nothing listens on.
    static int ClosedPort();

    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Waits until `count` requests have come, at most `seconds`.
    bool WaitForRequests(std::size_t count, double seconds);
    std::vector<Request> Requests();
    // Closes the listening socket and every connection it holds.
    void Stop();

private:
    void Start(double lifetime_seconds);
    void Serve(double lifetime_seconds);
    void Handle(int fd);

    enum class Mode { kReplyAndClose, kReplyAndHold, kSilent, kReset };
    void Hold(int fd);
    void ResetConnection(int fd);

    Mode mode_;
    std::string reply_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Request> requests_;
    std::vector<int> held_;
};

}  // namespace testing_support
