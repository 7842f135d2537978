// Looking the trophy server's name up: the hosts file and the name servers
// (answering, refusing, silent), the resolver's settings, and the two DNS
// messages.
#include "local_name_server.h"
#include "temp_files.h"
#include "trophies/dns_message.h"
#include "trophies/name_lookup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using testing_support::LocalNameServer;
using Clock = std::chrono::steady_clock;

std::string Dotted(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// Gives a result as words, so that a failed EXPECT_STREQ prints something readable. There is no
// default case, which lets a compiler warn when an enumerator is added; any other value falls
// through to "?".
const char* Name(NameLookup result) {
    switch (result) {
        case NameLookup::kFound: return "found";
        case NameLookup::kNotFound: return "not found";
        case NameLookup::kTimedOut: return "timed out";
    }
    return "?";
}

// A UDP port of 127.0.0.1 that nothing listens on: a query there is refused.
NameServer ClosedNameServer() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    // The port stays zero here, so bind picks a free one, and getsockname then writes the chosen
    // port back into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The socket is already closed, so only its port number is left. The kernel keeps it in
    // network byte order and NameServer takes host order, hence ntohs.
    return NameServer{"127.0.0.1", ntohs(address.sin_port)};
}

TEST(NameLookup, FindsTheAddressAsTheResolverWould) {
    LocalNameServer dns({{"hall.example", "127.0.0.7"}, {"hall.corp.example", "127.0.0.8"}});
    testing_support::TempDir dir;
    // Each part of this text serves a case: a comment line, a name with only an IPv6 address (not
    // found), a tab as separator, a name in mixed case, a second name on one line, and a name that
    // stands only in a trailing comment (not found either).
    testing_support::WriteFile(dir / "hosts", "# the hosts\n::1 hall.v6\n127.0.0.5\tHall.Hosts other # hall.note\n");
    const NameLookupSettings settings{dir / "hosts", {dns.Address()}, {"corp.example"}};
    const struct {
        const char* name;
        NameLookup result;
        const char* address;
    } cases[] = {
        {"10.1.2.3", NameLookup::kFound, "10.1.2.3"},
        {"hall.hosts", NameLookup::kFound, "127.0.0.5"},
        {"OTHER", NameLookup::kFound, "127.0.0.5"},
        {"HALL.example", NameLookup::kFound, "127.0.0.7"},
        {"hall.example.", NameLookup::kFound, "127.0.0.7"},
        {"hall", NameLookup::kFound, "127.0.0.8"},  // through the search domain
        {"hall.note", NameLookup::kNotFound, ""},
        {"hall.v6", NameLookup::kNotFound, ""},
        {"missing.example", NameLookup::kNotFound, ""},
        {"bad..name", NameLookup::kNotFound, ""},
        {"", NameLookup::kNotFound, ""},
    };
    for (const auto& c : cases) {
        std::uint32_t address = 0;
        // The deadline is far off on purpose: every case here should be settled by an answer or by
        // the name itself, so kTimedOut would be a failure.
        const NameLookup result = LookUpAddress(c.name, settings, Clock::now() + std::chrono::seconds(20), address);
        EXPECT_STREQ(Name(result), Name(c.result)) << c.name;
        // The address is compared only for a name that is found; the empty texts in the other rows
        // are never looked at.
        if (c.result == NameLookup::kFound) {
            EXPECT_EQ(Dotted(address), c.address) << c.name;
        }
    }
}

// Refusing servers are given up at once; a silent one only at the deadline.
TEST(NameLookup, EndsWhenAnAnswerComesNoServerIsLeftOrTheDeadlinePasses) {
    // Naming the Addresses type picks the constructor that takes names, as against the Silent one.
    LocalNameServer answering(LocalNameServer::Addresses{{"hall.example", "127.0.0.7"}});
    // Its port is bound, so a query to it is neither refused nor answered, unlike one to
    // ClosedNameServer().
    LocalNameServer silent(LocalNameServer::Silent{});
    const struct {
        const char* what;
        std::vector<NameServer> servers;
        // A fraction of a second is possible, so that the one case that must time out costs only
        // 0.3 s. The others have 20 s and must end with a result of their own.
        double seconds;
        NameLookup result;
    } cases[] = {
        {"a silent server beside an answering one", {silent.Address(), answering.Address()}, 20, NameLookup::kFound},
        {"a refusing server beside an answering one", {ClosedNameServer(), answering.Address()}, 20,
         NameLookup::kFound},
        {"refusing servers", {ClosedNameServer(), ClosedNameServer()}, 20, NameLookup::kNotFound},
        {"an address that is no server", {NameServer{"not-an-address", 53}}, 20, NameLookup::kNotFound},
        {"a silent server", {silent.Address()}, 0.3, NameLookup::kTimedOut},
    };
    for (const auto& c : cases) {
        std::uint32_t address = 0;
        // The clock counts in whole ticks, so the seconds held in a double need an explicit cast
        // before they can be added to a time point of the clock.
        const auto deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(c.seconds));
        // No search domain is given, so each case asks for just the one name and its outcome
        // depends on the list of servers.
        const NameLookupSettings settings{"", c.servers, {}};
        const NameLookup result = LookUpAddress("hall.example", settings, deadline, address);
        EXPECT_STREQ(Name(result), Name(c.result)) << c.what;
        if (result == NameLookup::kTimedOut) {
            // A time-out may be reported late but not early: the clock is read after the look-up
            // returned and must have reached the deadline.
            EXPECT_GE(Clock::now(), deadline) << c.what;
        }
    }
}

TEST(NameLookup, ResolverConfText) {
    const struct {
        const char* text;
        std::vector<std::string> servers;
        std::vector<std::string> search;
    } cases[] = {
        {"", {"127.0.0.1"}, {}},
        {"# none\nsearch a.example b.example\n;nameserver 10.0.0.9\n", {"127.0.0.1"}, {"a.example", "b.example"}},
        {"nameserver 10.0.0.1\nnameserver ::1 # six\noptions ndots:2\nnameserver 10.0.0.3\nnameserver 10.0.0.4\n"
         "search a.example b.example\ndomain c.example\n",
         {"10.0.0.1", "::1", "10.0.0.3"},
         {"c.example"}},
    };
    for (const auto& c : cases) {
        // Fresh settings for each text, so that no server or search domain of an earlier case
        // remains.
        NameLookupSettings settings;
        ReadResolverConf(c.text, settings);
        std::vector<std::string> servers;
        for (const NameServer& server : settings.servers) {
            servers.push_back(server.address);
            // The texts name no port, so each server must come out with the standard DNS port.
            EXPECT_EQ(server.port, 53) << c.text;
        }
        // The vectors are compared in order, so the servers must keep the order of their lines.
        EXPECT_EQ(servers, c.servers) << c.text;
        EXPECT_EQ(settings.search, c.search) << c.text;
    }
}

TEST(DnsMessage, QueryHoldsTheNameAsLabels) {
    std::string query;
    ASSERT_TRUE(MakeAddressQuery("Hall.example.", 0x1234, query));
    // 30 bytes: a header of 12, "Hall" and "example" with their length bytes (5 + 8), the closing
    // zero, and 4 for type and class. The length is passed because the text holds zero bytes, and
    // the literal is split after \x07 because the "e" would be read as another hex digit. The name
    // keeps its case, and its final dot adds no label.
    EXPECT_EQ(query, std::string("\x12\x34\x01\x00\x00\x01\0\0\0\0\0\0\x04Hall\x07" "example\0\0\x01\0\x01", 30));
    // A label may have 63 characters at most, as the top two bits of its length byte are reserved.
    // The list below goes one over it with 64, and also has empty labels and a name of 254
    // characters.
    const std::string label63(63, 'a');
    EXPECT_TRUE(MakeAddressQuery(label63 + ".example", 1, query));
    for (const std::string& bad : {std::string(""), std::string("."), std::string("a..b"), std::string(".a"),
                                   label63 + "a.example", std::string(254, 'a')}) {
        EXPECT_FALSE(MakeAddressQuery(bad, 1, query)) << bad;
    }
}

// Replies to a query as a server (or an onlooker) might make them.
TEST(DnsMessage, AnswersAreReadOnlyWhenTheyAnswerTheQuery) {
    std::string query;
    ASSERT_TRUE(MakeAddressQuery("hall.example", 0xBEEF, query));
    // What follows the 12-byte header is the question, which a genuine reply repeats.
    const std::string question = query.substr(12);
    // Builds the 12 header bytes: id and flags, one question, the number of answers in the low
    // byte of its field, and zero for the other two counts. The lengths are explicit because of
    // the zero bytes.
    const auto header = [](const char* idAndFlags, int answers) {
        return std::string(idAndFlags, 4) + std::string("\0\x01\0", 3) + static_cast<char>(answers) +
               std::string("\0\0\0\0", 4);
    };
    // C0 0C points back to offset 12, where the question's name starts. Then come type 1
    // (address), class 1, a lifetime of 0x3C = 60 seconds, a length of 4 and the bytes of
    // 127.0.0.9.
    const std::string address =
        std::string("\xC0\x0C\0\x01\0\x01\0\0\0\x3C\0\x04", 12) + std::string("\x7F\0\0\x09", 4);
    // The same layout with type 5 (alias) and 6 bytes of data: the label "real" with its length
    // byte and the closing zero.
    const std::string alias = std::string("\xC0\x0C\0\x05\0\x01\0\0\0\x3C\0\x06", 12) + std::string("\x04real\0", 6);
    // In the flags, 81 80 is a plain reply, a last digit of 3 or 2 is the error code, 83 in the
    // first byte adds the "cut" bit, and 01 00 lacks the reply bit. A reply with another id or
    // question is kNotOurs, while a broken one that does match is kServerFailed. The cut record
    // keeps 14 of its 16 bytes.
    const struct {
        const char* what;
        std::string reply;
        DnsAnswer answer;
    } cases[] = {
        {"an address", header("\xBE\xEF\x81\x80", 1) + question + address, DnsAnswer::kAddress},
        {"an alias, then an address", header("\xBE\xEF\x81\x80", 2) + question + alias + address,
         DnsAnswer::kAddress},
        {"only an alias", header("\xBE\xEF\x81\x80", 1) + question + alias, DnsAnswer::kNoAddress},
        {"no such name", header("\xBE\xEF\x81\x83", 0) + question, DnsAnswer::kNoAddress},
        {"server failure", header("\xBE\xEF\x81\x82", 0) + question, DnsAnswer::kServerFailed},
        {"cut to fit, no address left", header("\xBE\xEF\x83\x80", 0) + question, DnsAnswer::kServerFailed},
        {"a record past the end", header("\xBE\xEF\x81\x80", 1) + question + address.substr(0, 14),
         DnsAnswer::kServerFailed},
        {"a name past the end", header("\xBE\xEF\x81\x80", 1) + question + "\x05hal", DnsAnswer::kServerFailed},
        {"another id", header("\xBE\xEE\x81\x80", 1) + question + address, DnsAnswer::kNotOurs},
        {"a query, not a reply", header("\xBE\xEF\x01\x00", 1) + question + address, DnsAnswer::kNotOurs},
        {"another question", header("\xBE\xEF\x81\x80", 1) + "\x04hall\x07" + "exampla" + question.substr(13) + address,
         DnsAnswer::kNotOurs},
        {"shorter than the question", header("\xBE\xEF\x81\x80", 0) + question.substr(0, 5), DnsAnswer::kNotOurs},
        {"nothing", "", DnsAnswer::kNotOurs},
    };
    for (const auto& c : cases) {
        std::uint32_t found = 0;
        // Both sides are cast to int so that a mismatch is printed as plain numbers.
        EXPECT_EQ(static_cast<int>(ReadAddressAnswer(c.reply, query, found)), static_cast<int>(c.answer)) << c.what;
        if (c.answer == DnsAnswer::kAddress) {
            EXPECT_EQ(Dotted(found), "127.0.0.9") << c.what;
        }
    }
}

}  // namespace
