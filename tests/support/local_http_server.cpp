/*
 * Runs the accept loop on a background thread while the test's own thread asks for results. The
 * constructors choose a mode and go through Start, which binds, listens and only then launches
 * Serve; Serve passes each accepted descriptor to Handle, which closes it or parks it in held_.
 * The request list and the held descriptors are shared under mutex_, arrived_ wakes a test that
 * waits for requests, and stop_ tells the loops to end before Stop joins the thread.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// Port 0 asks the kernel for a free port, so getsockname must follow bind to learn which one was
// given. The caller owns the returned descriptor; if either call fails, it is closed before the
// throw.
int BoundSocket(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("can't bind a port of 127.0.0.1");
    }
    *port = ntohs(address.sin_port);
    return fd;
}

bool WaitReadable(int fd, int milliseconds) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, milliseconds) > 0;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Strips the carriage return that getline leaves on a header line too: " 12\r" gives begin 1 and
// end 2, so "12". A string of blanks alone gives an empty one.
std::string Trim(const std::string& s) {
    const std::size_t begin = s.find_first_not_of(" \t\r");
    const std::size_t end = s.find_last_not_of(" \t\r");
    return begin == std::string::npos ? "" : s.substr(begin, end - begin + 1);
}

}  // namespace

LocalHttpServer::LocalHttpServer(const std::string& reply, double lifetime_seconds)
    : mode_(Mode::kReplyAndClose), reply_(reply) {
    Start(lifetime_seconds);
}

LocalHttpServer::LocalHttpServer(const std::string& reply, KeepOpen, double lifetime_seconds)
    : mode_(Mode::kReplyAndHold), reply_(reply) {
    Start(lifetime_seconds);
}

LocalHttpServer::LocalHttpServer(Silent, double lifetime_seconds) : mode_(Mode::kSilent) { Start(lifetime_seconds); }

LocalHttpServer::LocalHttpServer(Reset, double lifetime_seconds) : mode_(Mode::kReset) { Start(lifetime_seconds); }

LocalHttpServer::~LocalHttpServer() { Stop(); }

void LocalHttpServer::Start(double lifetime_seconds) {
    listen_fd_ = BoundSocket(&port_);
    if (mode_ == Mode::kReset) {
        // Accepted connections take it over: a sender soon fills it.
        const int size = 4096;
        ::setsockopt(listen_fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    }
    if (::listen(listen_fd_, 8) != 0) throw std::runtime_error("can't listen");
    thread_ = std::thread(&LocalHttpServer::Serve, this, lifetime_seconds);
}

std::string LocalHttpServer::Reply(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " Test\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

int LocalHttpServer::ClosedPort() {
    int port = 0;
    ::close(BoundSocket(&port));
    return port;
}

void LocalHttpServer::Serve(double lifetime_seconds) {
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(lifetime_seconds));
    while (!stop_ && Clock::now() < end) {
        // The 20 ms limit bounds how long an idle loop takes to notice stop_ or the end of the
        // lifetime.
        if (!WaitReadable(listen_fd_, 20)) continue;
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) Handle(fd);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (int fd : held_) ::close(fd);
    held_.clear();
}

void LocalHttpServer::Hold(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.push_back(fd);
}

void LocalHttpServer::ResetConnection(int fd) {
    WaitReadable(fd, 5000);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(Request());
    }
    arrived_.notify_all();
    // Closing with unread data and no linger sends a reset at once.
    const linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
    ::close(fd);
}

void LocalHttpServer::Handle(int fd) {
    if (mode_ == Mode::kReset) {
        ResetConnection(fd);
        return;
    }
    // The head up to its empty line, then as much body as Content-Length says,
    // each read given a few seconds.
    std::string data;
    std::size_t head_end = std::string::npos;
    std::size_t wanted = std::string::npos;
    Request request;
    char buffer[4096];
    while (!stop_ && WaitReadable(fd, 5000)) {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        // Searching all of data, not just the new chunk, finds an empty line that was split
        // between two reads.
        if (head_end == std::string::npos && (head_end = data.find("\r\n\r\n")) != std::string::npos) {
            std::istringstream head(data.substr(0, head_end));
            std::string line;
            std::getline(head, line);
            std::istringstream first(line);
            first >> request.method >> request.uri >> request.version;
            while (std::getline(head, line)) {
                const std::size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    request.fields[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
                }
            }
            const auto length = request.fields.find("content-length");
            // With the empty line at 50 and a Content-Length of 10, wanted is 50 + 4 + 10 = 64
            // bytes; without that field the request ends at 54.
            wanted = head_end + 4 + (length == request.fields.end() ? 0 : std::stoul(length->second));
        }
        if (wanted != std::string::npos && data.size() >= wanted) break;
    }
    if (head_end != std::string::npos) request.body = data.substr(head_end + 4);
    {
        // A connection that ends early is recorded too, with empty members if its head never
        // completed, so WaitForRequests counts handled connections.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
    }
    arrived_.notify_all();
    if (mode_ == Mode::kSilent) {
        Hold(fd);
        return;
    }
    std::size_t sent = 0;
    while (sent < reply_.size()) {
        // send may take only part of the reply, hence the loop; MSG_NOSIGNAL turns a write to a
        // closed connection into an error return instead of a SIGPIPE, which by default ends the
        // process.
        const ssize_t n = ::send(fd, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    if (mode_ == Mode::kReplyAndHold) {
        Hold(fd);
        return;
    }
    ::shutdown(fd, SHUT_WR);
    // The client reads to the end before it sees the close; a little wait
    // lets it, without holding the next connection up.
    WaitReadable(fd, 200);
    ::close(fd);
}

bool LocalHttpServer::WaitForRequests(std::size_t count, double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked before waiting, so requests that came earlier count, and the result
    // is false only if time runs out with too few.
    return arrived_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return requests_.size() >= count; });
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LocalHttpServer::Stop() {
    stop_ = true;
    // The join comes before the close so that Serve can't poll or accept on a closed descriptor. A
    // second call, such as the destructor's after an explicit Stop, finds no joinable thread and a
    // descriptor of -1, and closes nothing twice.
    if (thread_.joinable()) thread_.join();
    if (listen_fd_ >= 0) ::close(listen_fd_);
    listen_fd_ = -1;
}

}  // namespace testing_support
