/*
 * Turns a host name into an IPv4 address before a deadline, trying the cheapest source first: the
 * name read as a dotted address, then the hosts file, then the name servers over UDP. For the
 * servers the name becomes a list of candidates, built with the search domains, and each candidate
 * is sent to every usable server at once. A candidate without an address leads on to the next,
 * while a time-out ends the whole look-up, because all candidates share the one deadline. The
 * settings come from the caller, who can have them filled from the system's resolver files.
 */
#include "trophies/name_lookup.h"

#include "trophies/dns_message.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxServers = 3;
// A datagram can be lost without notice, so an unanswered query is repeated at this interval.
constexpr auto kAskAgain = std::chrono::seconds(1);

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A file that cannot be opened gives an empty text, so callers see it as a file without entries.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ParseIpv4(const std::string& text, std::uint32_t& address) {
    in_addr parsed{};
    if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
    address = ntohl(parsed.s_addr);
    return true;
}

// The first IPv4 address the hosts file gives the name.
bool FindInHosts(const std::string& path, const std::string& name, std::uint32_t& address) {
    if (path.empty()) return false;
    std::istringstream lines(ReadFile(path));
    std::string line;
    const std::string wanted = Lower(name);
    while (std::getline(lines, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first;
        std::string alias;
        std::uint32_t lineAddress = 0;
        // Blank lines, comment lines and IPv6 entries such as "::1 localhost" are passed over, so
        // a later IPv4 line for the same name is still found.
        if (!(words >> first) || !ParseIpv4(first, lineAddress)) continue;
        while (words >> alias) {
            if (Lower(alias) == wanted) {
                address = lineAddress;
                return true;
            }
        }
    }
    return false;
}

// A datagram socket connected to one server, closed with the object.
class ServerSocket {
public:
    // When the address is neither IPv4 nor IPv6, or a system call fails, the object stays without
    // a descriptor; callers must check Open() before use.
    explicit ServerSocket(const NameServer& server) {
        sockaddr_storage storage{};
        socklen_t length = 0;
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
        if (::inet_pton(AF_INET, server.address.c_str(), &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
            v4->sin_port = htons(server.port);
            length = sizeof(*v4);
        } else if (::inet_pton(AF_INET6, server.address.c_str(), &v6->sin6_addr) == 1) {
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(server.port);
            length = sizeof(*v6);
        } else {
            return;
        }
        // Non-blocking, because ReadReplies reads until nothing is left and must not hang past the
        // deadline.
        m_fd = ::socket(storage.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // Connecting a datagram socket sends nothing; it makes the kernel drop datagrams from
        // other senders and report a refused port as an error on this socket.
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&storage), length) != 0) Close();
    }
    ~ServerSocket() { Close(); }
    ServerSocket(const ServerSocket&) = delete;
    ServerSocket& operator=(const ServerSocket&) = delete;
    // The source gives up its descriptor, or its destructor would close the one now held by the
    // new object.
    ServerSocket(ServerSocket&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    ServerSocket& operator=(ServerSocket&&) = delete;

    int Fd() const { return m_fd; }
    bool Open() const { return m_fd >= 0; }
    // A server that refused or failed is asked no more.
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

enum class Asked { kAddress, kNoAddress, kTimedOut };

// Reads what has come on one server's socket: an answer, or nothing yet.
bool ReadReplies(ServerSocket& socket, const std::string& query, Asked& result, std::uint32_t& address) {
    char buffer[4096];
    for (;;) {
        const ssize_t size = ::recv(socket.Fd(), buffer, sizeof(buffer), 0);
        if (size < 0) {
            // Nothing more for now; any other error (a refusal) ends the server.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) socket.Close();
            return false;
        }
        switch (ReadAddressAnswer(std::string(buffer, static_cast<std::size_t>(size)), query, address)) {
            case DnsAnswer::kAddress:
                result = Asked::kAddress;
                return true;
            case DnsAnswer::kNoAddress:
                result = Asked::kNoAddress;
                return true;
            // Only this server drops out; the others may still answer the same query.
            case DnsAnswer::kServerFailed:
                socket.Close();
                return false;
            case DnsAnswer::kNotOurs:
                // Leaves the switch only: a datagram that does not match the query is dropped and
                // the next one is read.
                break;
        }
    }
}

// Sends one query to all servers and returns the first usable answer, repeating the query until
// the deadline. Each round sends if due, waits in poll, then reads.
Asked AskServers(const std::string& name, const std::vector<NameServer>& servers, std::uint16_t id,
                 Clock::time_point deadline, std::uint32_t& address) {
    std::string query;
    if (!MakeAddressQuery(name, id, query)) return Asked::kNoAddress;
    std::vector<ServerSocket> sockets;
    for (const NameServer& server : servers) {
        ServerSocket socket(server);
        if (socket.Open()) sockets.push_back(std::move(socket));
    }
    // Due at once, so the first round sends without waiting.
    Clock::time_point askAt = Clock::now();
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return Asked::kTimedOut;
        if (now >= askAt) {
            for (ServerSocket& socket : sockets) {
                if (socket.Open() && ::send(socket.Fd(), query.data(), query.size(), MSG_NOSIGNAL) < 0 &&
                    errno != EAGAIN && errno != EWOULDBLOCK) {
                    socket.Close();
                }
            }
            askAt = now + kAskAgain;
        }
        std::vector<pollfd> waiting;
        // Runs parallel to the poll list, since closed sockets are skipped and indexes into the
        // socket list would not match. The pointers stay valid because that list no longer grows.
        std::vector<ServerSocket*> owners;
        for (ServerSocket& socket : sockets) {
            if (!socket.Open()) continue;
            waiting.push_back(pollfd{socket.Fd(), POLLIN, 0});
            owners.push_back(&socket);
        }
        // Every server refused or failed: the name is not found through them.
        if (waiting.empty()) return Asked::kNoAddress;
        // Rounded up, since 0.4 ms cut to 0 would make poll return at once and the loop spin. With
        // the deadline 300 ms away and the next send 1 s away, it waits 300 ms.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::min(deadline, askAt) - now);
        if (::poll(waiting.data(), waiting.size(), static_cast<int>(wait.count())) <= 0) continue;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            Asked result = Asked::kNoAddress;
            // Any event counts, not just readable data, so that a refusal reaches recv and closes
            // the socket.
            if (waiting[i].revents != 0 && ReadReplies(*owners[i], query, result, address)) return result;
        }
    }
}

// A query id that an onlooker cannot guess: the reply must carry it.
std::uint16_t QueryId() {
    std::uint16_t id = 0;
    if (::getrandom(&id, sizeof(id), GRND_NONBLOCK) != static_cast<ssize_t>(sizeof(id))) {
        id = static_cast<std::uint16_t>(Clock::now().time_since_epoch().count());
    }
    return id;
}

std::vector<std::string> NamesToAsk(const std::string& name, const std::vector<std::string>& search) {
    if (!name.empty() && name.back() == '.') return {name};
    std::vector<std::string> names;
    for (const std::string& domain : search) names.push_back(name + "." + domain);
    if (name.find('.') == std::string::npos) {
        names.push_back(name);
    } else {
        names.insert(names.begin(), name);
    }
    return names;
}

}  // namespace

NameLookupSettings SystemNameLookupSettings() {
    NameLookupSettings settings;
    settings.hostsFile = "/etc/hosts";
    ReadResolverConf(ReadFile("/etc/resolv.conf"), settings);
    return settings;
}

// Adds servers to those already in the settings, up to kMaxServers in all; a later "search" or
// "domain" line replaces the earlier list.
void ReadResolverConf(const std::string& text, NameLookupSettings& settings) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line.substr(0, line.find_first_of("#;")));
        std::string key;
        if (!(words >> key)) continue;
        std::string value;
        if (key == "nameserver" && words >> value && settings.servers.size() < kMaxServers) {
            settings.servers.push_back(NameServer{value, 53});
        } else if (key == "search" || key == "domain") {
            settings.search.clear();
            while (words >> value) settings.search.push_back(value);
        }
    }
    if (settings.servers.empty()) settings.servers.push_back(NameServer{"127.0.0.1", 53});
}

// The address is meaningful only with kFound.
NameLookup LookUpAddress(const std::string& name, const NameLookupSettings& settings, Clock::time_point deadline,
                         std::uint32_t& address) {
    if (name.empty()) return NameLookup::kNotFound;
    if (ParseIpv4(name, address)) return NameLookup::kFound;
    // Hosts files list names without the closing dot, so it is dropped here but kept for
    // NamesToAsk.
    const std::string bare = name.back() == '.' ? name.substr(0, name.size() - 1) : name;
    if (FindInHosts(settings.hostsFile, bare, address)) return NameLookup::kFound;

    for (const std::string& asked : NamesToAsk(name, settings.search)) {
        switch (AskServers(asked, settings.servers, QueryId(), deadline, address)) {
            case Asked::kAddress:
                return NameLookup::kFound;
            case Asked::kTimedOut:
                return NameLookup::kTimedOut;
            case Asked::kNoAddress:
                break;
        }
    }
    return NameLookup::kNotFound;
}
