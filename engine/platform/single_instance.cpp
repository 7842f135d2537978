#include "engine/platform/single_instance.h"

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

    int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
        const char request = 'R';
        (void)!::write(probe, &request, 1);
        ::close(probe);
        other_copy_ = true;
        return;
    }
    if (probe >= 0) ::close(probe);

    listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listen_fd_ >= 0 && (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
                            ::listen(listen_fd_, 4) != 0)) {
        // Someone bound it between our probe and now: that copy wins.
        ::close(listen_fd_);
        listen_fd_ = -1;
        other_copy_ = true;
        return;
    }
    if (listen_fd_ >= 0) g_current = this;
}

SingleInstance::~SingleInstance() {
    if (g_current == this) g_current = nullptr;
    if (listen_fd_ >= 0) ::close(listen_fd_);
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
