#include "engine/platform/single_instance.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

SingleInstance* g_current = nullptr;

socklen_t MakeAddress(const std::string& name, sockaddr_un* addr) {
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    // Abstract namespace: a leading zero byte, nothing on disk to clean up.
    std::memcpy(addr->sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// What a connection attempt found.
enum class Probe { kNoListener, kRaised, kBusy };

// Connects without blocking: a first copy that is stopped or busy leaves
// its queue full, and a blocking connect would wait for it for ever. A full
// queue is tried again until the time-out; the copy is there all the same.
Probe ProbeFirstCopy(const sockaddr_un& addr, socklen_t len) {
    constexpr int kTimeoutMs = 1000;
    constexpr int kRetryMs = 20;
    for (int waited = 0;; waited += kRetryMs) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return Probe::kNoListener;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0) {
            const char request = 'R';
            (void)!::send(fd, &request, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            return Probe::kRaised;
        }
        const int error = errno;
        ::close(fd);
        if (error != EAGAIN && error != EINPROGRESS && error != EINTR) return Probe::kNoListener;
        if (waited >= kTimeoutMs) return Probe::kBusy;
        ::usleep(kRetryMs * 1000);
    }
}

}  // namespace

std::string SingleInstance::SocketName(const std::string& title) {
    std::uint64_t hash = 1469598103934665603ULL;   // FNV-1a
    for (unsigned char c : title) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "larkspur-%u-%016llx", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(hash));
    return buffer;
}

SingleInstance::SingleInstance(const std::string& title) {
    sockaddr_un addr;
    const socklen_t len = MakeAddress(SocketName(title), &addr);

    switch (ProbeFirstCopy(addr, len)) {
    case Probe::kNoListener:
        break;
    case Probe::kRaised:
        found_ = Found::kRaised;
        return;
    case Probe::kBusy:
        // A busy first copy cannot be raised, but it runs: this one ends.
        found_ = Found::kNoAnswer;
        return;
    }

    listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listen_fd_ >= 0 && (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
                            ::listen(listen_fd_, 4) != 0)) {
        // Someone bound it between our probe and now: that copy wins.
        ::close(listen_fd_);
        listen_fd_ = -1;
        found_ = Found::kStartedAlongside;
        return;
    }
    if (listen_fd_ >= 0) g_current = this;
}

SingleInstance::~SingleInstance() {
    if (g_current == this) g_current = nullptr;
    if (listen_fd_ >= 0) ::close(listen_fd_);
}

std::string SingleInstance::Report(const std::string& title) const {
    const std::string running = "The game \"" + title + "\" is already running for this user";
    switch (found_) {
    case Found::kNoOtherCopy:
        return "";
    case Found::kRaised:
        return running + " (on this or another display); its window was asked to come to the front. This copy ends.";
    case Found::kNoAnswer:
        return running + " (on this or another display) but does not answer, so its window stays as it is. "
                         "This copy ends.";
    case Found::kStartedAlongside:
        return running + ": another copy started at the same moment. This copy ends.";
    }
    return "";
}

bool SingleInstance::TakeRaiseRequest() {
    if (listen_fd_ < 0) return false;
    bool requested = false;
    for (;;) {
        int peer = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) break;
        requested = true;   // any connection is a request; what it sent is not read
        ::close(peer);
    }
    return requested;
}

SingleInstance* CurrentInstance() { return g_current; }

}  // namespace platform
