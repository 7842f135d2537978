// The trophy sender against a real HTTP server on 127.0.0.1: the request it
// posts, the reply it reads, the statuses it maps, and how it ends.
#include "local_http_server.h"
#include "local_name_server.h"
#include "trophies/http_post.h"
#include "trophies/scramble.h"
#include "trophies/server_reply.h"
#include "trophies/trophy_sender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

using testing_support::LocalHttpServer;
using testing_support::LocalNameServer;
using Clock = std::chrono::steady_clock;

// Keeps every text written to it; the sender writes from two threads.
class CapturingLogger : public net::ILogger {
public:
    // Appends without a separator, so the tests can compare the line feeds the sender writes as
    // well.
    void write(const std::string& text) override {
        std::lock_guard<std::mutex> lock(mutex_);
        text_ += text;
    }
    // Returns a copy made under the lock, so a test may search it while the sending thread goes on
    // writing.
    std::string Text() {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }

private:
    // Guards text_. The tests declare their logger before the sender, so that it is destroyed
    // after it and outlives the sending thread.
    std::mutex mutex_;
    std::string text_;
};

// These values come back in the expected XML of the first test, so the two must be changed
// together.
HallOfFameData SampleData() {
    HallOfFameData data;
    data.InitLogin("ann", "1a2b", "larkspur", "");
    data.AddTrophy("pond", "Pond", "ep1", "2026", "10", "x");
    return data;
}

// Polls every 5 ms and gives up with false after `seconds`. The tests read a sender's results only
// once this has returned true. The steady clock keeps a change of the system time from shortening
// or stretching the wait.
bool WaitFinished(const TrophySender& sender, double seconds = 10) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (sender.GetState() != TrophySender::kFinished) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct Result {
    // No result code is -1, so a send that never finished fails each comparison with an expected
    // code.
    int code = -1;
    std::string url;
    std::string reason;
};

// Runs one whole send and copies its results out before the sender goes. Taking the reason uses it
// up, which does no harm because the sender is not used again. If the send does not finish within
// WaitFinished's 10 s, the default Result comes back.
Result SendTo(const std::string& host, net::ILogger* logger = nullptr, float timeOut = 5) {
    TrophySender sender;
    sender.SendAsync(SampleData(), host, "/hall/post.php", logger, timeOut);
    if (!WaitFinished(sender)) return {};
    return {sender.GetResultCode(), sender.GetResultUrl(), sender.TakeResultReason()};
}

// The server lives just for this one send. Tests that need its address or its requests make their
// own and call SendTo.
Result Answer(const std::string& reply, net::ILogger* logger = nullptr) {
    LocalHttpServer server(reply);
    return SendTo(server.Address(), logger);
}

TEST(TrophySender, PostsTheScrambledRecordWithItsHeaderFields) {
    // The result stands after the first line feed; the line "hall" before it must not disturb the
    // reading.
    LocalHttpServer server(LocalHttpServer::Reply(200, "hall\nCODE=0&URL=http://hall/ann"));
    CapturingLogger logger;
    const Result result = SendTo(server.Address(), &logger);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.url, "http://hall/ann");

    const std::vector<LocalHttpServer::Request> requests = server.Requests();
    // A fatal check, since requests[0] would be out of range if nothing had arrived.
    ASSERT_EQ(requests.size(), 1u);
    const LocalHttpServer::Request& request = requests[0];
    EXPECT_EQ(request.method + " " + request.uri + " " + request.version, "POST /hall/post.php HTTP/1.1");
    EXPECT_EQ(request.fields.at("accept"), "*/*");
    EXPECT_EQ(request.fields.at("content-type"), "application/x-www-form-urlencoded");
    // The port belongs in this field, as it is not the default one of HTTP.
    EXPECT_EQ(request.fields.at("host"), server.Address());
    // A copy, because UnscrambleText works in place and the request is const.
    std::string body = request.body;
    ASSERT_TRUE(UnscrambleText(body));
    // The record as SampleData fills it. param6 is not among the six texts given to AddTrophy; it
    // is expected as "0".
    const std::string xml =
        "<DATA><GAME id=\"larkspur\"/><USER login=\"ann\" pass=\"1a2b\" />"
        "<TROPHY param0=\"pond\" param1=\"Pond\" param2=\"ep1\" param3=\"2026\" param4=\"10\" param5=\"x\""
        " param6=\"0\"/></DATA>";
    EXPECT_EQ(body, xml);

    // Compares the whole log, so the order counts: the record in readable form between its
    // markers, then the status, then the body. A line added to the sender's log makes this fail.
    EXPECT_EQ(logger.Text(), "\n----DATA-BEGIN---------------------------------------------\n" + xml +
                                 "\n----DATA-END-----------------------------------------------\n"
                                 "\nserver return(status): 200\nserver message(body): hall\nCODE=0&URL=http://hall/ann\n");
}

TEST(TrophySender, ReadsEveryResultCodeAndItsLink) {
    // Runs through all the known codes, 0 to 8. The link must end at the first blank, so " and
    // more" is not part of it.
    for (int code = 0; code <= 8; ++code) {
        const std::string url = "http://hall/" + std::to_string(code);
        const Result result = Answer(LocalHttpServer::Reply(200, "first line\nCODE=" + std::to_string(code) + "&URL=" +
                                                                     url + " and more"));
        EXPECT_EQ(result.code, code);
        EXPECT_EQ(result.url, url);
        EXPECT_NE(ResultCodeName(code), nullptr);
    }
    EXPECT_STREQ(ResultCodeName(2), "WRONGPASSWORD");
    // Just outside the range on either side there is no name, and the function returns null
    // instead of a text.
    EXPECT_EQ(ResultCodeName(9), nullptr);
    EXPECT_EQ(ResultCodeName(-1), nullptr);
}

TEST(TrophySender, ReplyShapes) {
    // Longer than the part of a reply that is read, so the link has to come out shortened.
    const std::string long_url(300, 'u');
    // The 259 characters count from after the first line feed: "CODE=1&URL=" takes 11, which
    // leaves 248 of the link. A status of 404 or 500 overrides the body's code with 7 but keeps
    // the link. A body that breaks off early still gives the code it holds. The chunk sizes 5 and
    // C (12) are the lengths of "head\n" and "CODE=2&URL=l".
    struct Case {
        const char* what;
        std::string reply;
        int code;
        std::string url;
    } cases[] = {
        {"no line feed", LocalHttpServer::Reply(200, "CODE=2&URL=http://hall/x"), 2, "http://hall/x"},
        {"a code without a link", LocalHttpServer::Reply(200, "head\nCODE=4&URL="), 4, ""},
        {"a long reply is read in its first 259 characters",
         LocalHttpServer::Reply(200, "head\nCODE=1&URL=" + long_url), 1, std::string(259 - 11, 'u')},
        {"203 keeps the body's code", LocalHttpServer::Reply(203, "head\nCODE=6&URL=l"), 6, "l"},
        {"404 is a system error", LocalHttpServer::Reply(404, "head\nCODE=1&URL=l"), 7, "l"},
        {"500 is a system error", LocalHttpServer::Reply(500, "head\nCODE=1&URL=l"), 7, "l"},
        {"garbage", "garbage\r\n\r\n", 7, ""},
        {"nothing", "", 7, ""},
        {"cut in the body", "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\nhead\nCODE=2&UR", 2, ""},
        {"cut in the status line", "HTTP/1.1 20", 7, ""},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhead\n\r\nC\r\nCODE=2&URL=l\r\n0\r\n\r\n", 2,
         "l"},
        {"chunked, no blank after the colon",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding:chunked\r\n\r\n5\r\nhead\n\r\nC\r\nCODE=2&URL=l\r\n0\r\n\r\n", 2,
         "l"},
        {"a reply of 12 KB is read", LocalHttpServer::Reply(200, "head\nCODE=1&URL=" + std::string(12000, 'u')), 1,
         std::string(259 - 11, 'u')},
    };
    // Each case gets a new server and a new sender through Answer, so nothing carries over from
    // the one before.
    for (const Case& c : cases) {
        const Result result = Answer(c.reply);
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(result.url, c.url) << c.what;
    }
}

// Each result comes with why it came about and where the send went, and
// nothing of the reply: a reason to log for the one who reads the log.
TEST(TrophySender, EveryResultKeepsItsReason) {
    // Several different failures share code 7, so only the reason tells them apart. With status
    // 500 the status is the reason, although the body holds a code; an unknown code is named by
    // its number, 42; and a page without a code is not quoted.
    const struct {
        const char* what;
        std::string reply;
        int code;
        std::string reason;
    } cases[] = {
        {"an answer", LocalHttpServer::Reply(200, "head\nCODE=2&URL=l"), 2, "the server's answer"},
        {"garbage", "garbage\r\n\r\n", 7, "the server's reply is not valid HTTP"},
        {"nothing", "", 7, "the server's reply is not valid HTTP"},
        {"a status", LocalHttpServer::Reply(500, "head\nCODE=1&URL=l"), 7, "the server answered with HTTP status 500"},
        {"no code", LocalHttpServer::Reply(200, "<html>secret page</html>"), 7,
         "the server's reply holds no result code (CODE=)"},
        {"an unknown code", LocalHttpServer::Reply(200, "head\nCODE=42&URL=l"), 7,
         "the server's reply has an unknown result code, 42"},
        {"a bad chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nCODE=2\r\n0\r\n\r\n", 7,
         "the server's reply is not valid HTTP"},
        {"too long", LocalHttpServer::Reply(200, std::string(20000, 'x')), 7,
         "the server's reply is longer than 16384 bytes"},
    };
    for (const auto& c : cases) {
        // Made here and not through Answer, because the expected reason contains the server's
        // address.
        LocalHttpServer server(c.reply);
        const Result result = SendTo(server.Address());
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(result.reason, c.reason + " (" + server.Address() + "/hall/post.php)") << c.what;
    }

    // No answer in time is a system error that says it is a time-out.
    LocalHttpServer silent{LocalHttpServer::Silent()};
    // The half second also shows how the time is written: 0.5f must appear as "0.5 s".
    const Result late = SendTo(silent.Address(), nullptr, 0.5f);
    EXPECT_EQ(late.code, 7);
    EXPECT_EQ(late.reason, "time-out: no reply from the server within 0.5 s (" + silent.Address() + "/hall/post.php)");

    // The address appears twice in this reason, once as the server that could not be reached and
    // once in the target at the end.
    const std::string closed = "127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort());
    EXPECT_EQ(SendTo(closed).reason, "no connection to the server " + closed + " (" + closed + "/hall/post.php)");
}

// The reason is given once, to the first look after the send finished.
TEST(TrophySender, ReasonIsGivenOnceASend) {
    LocalHttpServer server(LocalHttpServer::Reply(200, "\nCODE=0&URL=a"));
    HallOfFameData data = SampleData();
    // The byte E9 is outside printable ASCII, so the record is turned down before it is sent and
    // the send finishes with code 5.
    data.SetLogin("Ren\xE9");
    TrophySender sender;
    // Before the first send there is no reason, and asking for one gives an empty text.
    EXPECT_EQ(sender.TakeResultReason(), "");
    // The path has no leading slash here; the reason below shows it as "/post", with the slash put
    // in.
    sender.SendAsync(data, server.Address(), "post", nullptr, 5);
    ASSERT_TRUE(WaitFinished(sender));
    EXPECT_EQ(sender.GetResultCode(), 5);
    EXPECT_EQ(sender.TakeResultReason(),
              "the record is not sent: a text of it is too long or holds a character other than printable ASCII (" +
                  server.Address() + "/post)");
    EXPECT_EQ(sender.TakeResultReason(), "");
    // The same sender goes again with a valid record. Its reason must be the new one, with nothing
    // left of the failed send.
    sender.SendAsync(SampleData(), server.Address(), "post", nullptr, 5);
    ASSERT_TRUE(WaitFinished(sender));
    EXPECT_EQ(sender.TakeResultReason(), "the server's answer (" + server.Address() + "/post)");
}

// A chunked body ends at its chunk of length 0: header fields the server
// sends after it (its trailer) are not part of the body.
TEST(HttpReply, ChunkedBodyEndsAtItsLastChunk) {
    // Two whole chunks without the closing one. Each case adds its own ending, and all of them
    // must give the same 17-character body.
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhead\n\r\nC\r\nCODE=2&URL=l\r\n";
    const struct {
        const char* what;
        std::string end;
    } cases[] = {
        {"no trailer", "0\r\n\r\n"},
        {"a trailer field", "0\r\nDate: Thu, 17 Dec 2026 23:40:00 GMT\r\n\r\n"},
        {"a trailer field after an extension", "0;last\r\nEtag: abc\r\nFoo: 1\r\n\r\n"},
    };
    for (const auto& c : cases) {
        // Hands the text straight to the parser, so no server, thread or time-out plays a part.
        const HttpPostReply reply = ParseHttpReply(head + c.end);
        EXPECT_EQ(reply.status, 200) << c.what;
        EXPECT_EQ(reply.body, "head\nCODE=2&URL=l") << c.what;
    }
}

// The server keeps the connection open after a whole reply: the send ends
// with the reply, not at the time-out.
TEST(TrophySender, ReplyEndsWhereItSaysOnAConnectionLeftOpen) {
    // Says nothing about where the body ends, so each case adds its own mark: the chunk of length
    // 0 or a Content-Length of 17 (5 for "head\n" and 12 for the rest). The 100 reply is only an
    // interim one, and the real reply has to be read after it.
    const std::string head = "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\n";
    const struct {
        const char* what;
        std::string reply;
    } cases[] = {
        {"by its length", LocalHttpServer::Reply(200, "head\nCODE=2&URL=l")},
        {"by its last chunk", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhead\n\r\nC\r\nCODE=2&URL=l\r\n0\r\n\r\n"},
        {"after 100 Continue",
         "HTTP/1.1 100 Continue\r\n\r\n" + head + "Content-Length: 17\r\n\r\nhead\nCODE=2&URL=l"},
    };
    for (const auto& c : cases) {
        LocalHttpServer server(c.reply, LocalHttpServer::KeepOpen());
        // A send that waited for the connection to close would use up these 10 s, which is also as
        // long as WaitFinished waits.
        const Result result = SendTo(server.Address(), nullptr, 10);
        EXPECT_EQ(result.code, 2) << c.what;
        EXPECT_EQ(result.url, "l") << c.what;
    }
}

// The server resets the connection while a long request is still going out:
// the connection had come about, so it is not "no connection".
TEST(TrophySender, ConnectionLostWhileSendingIsASystemError) {
    LocalHttpServer server{LocalHttpServer::Reset()};
    HallOfFameData data = SampleData();
    // 250 trophies with five of these texts each come to about 10 million characters, so that the
    // request is still being written when the reset arrives.
    const std::string text(8000, 't');
    for (int i = 0; i < 250; ++i) data.AddTrophy(text, text, text, text, "1", text);
    CapturingLogger logger;
    TrophySender sender;
    sender.SendAsync(data, server.Address(), "/", &logger, 20);
    // Waits well beyond the send's own 20 s, because so large a record also takes time to prepare.
    ASSERT_TRUE(WaitFinished(sender, 60));
    // Code 7 and not 3: 3 is for a connection that never came about.
    EXPECT_EQ(sender.GetResultCode(), 7);
    EXPECT_NE(logger.Text().find("\nThe connection to the server was lost while the request was sent.\n"),
              std::string::npos);
}

TEST(TrophySender, AnswersThatAreNotResultsAreSystemErrors) {
    // Each reply has its own logger, so the message of one cannot satisfy the check of the other.
    CapturingLogger unknown;
    EXPECT_EQ(Answer(LocalHttpServer::Reply(200, "head\nCODE=42&URL=l"), &unknown).code, 7);
    EXPECT_NE(unknown.Text().find("\nUnknown result code 42 in the server's reply.\n"), std::string::npos);

    CapturingLogger none;
    EXPECT_EQ(Answer(LocalHttpServer::Reply(200, "<html>maintenance</html>"), &none).code, 7);
    EXPECT_NE(none.Text().find("\nNo result code in the server's reply.\n"), std::string::npos);
}

TEST(TrophySender, ReplyLongerThanItsBoundIsASystemError) {
    CapturingLogger logger;
    // The reply starts with a valid success code and link, followed by 10 << 20 = 10,485,760 more
    // characters. It must still not count as a success, although the result is within the first
    // bytes.
    const std::string reply =
        LocalHttpServer::Reply(200, "head\nCODE=0&URL=http://hall/ann " + std::string(10 << 20, 'x'));
    const Result result = Answer(reply, &logger);
    EXPECT_EQ(result.code, 7);
    // Nothing is kept of a reply that is too long, not even the link at its start.
    EXPECT_EQ(result.url, "");
    // 1000 is logged in place of the 200 the server sent, with an empty body. The text printed on
    // failure is limited to 500 characters.
    EXPECT_NE(logger.Text().find("\nserver return(status): 1000\nserver message(body): \n"), std::string::npos)
        << logger.Text().substr(0, 500);
    EXPECT_NE(logger.Text().find("\nThe server's reply is longer than 16384 bytes.\n"), std::string::npos);
}

TEST(TrophySender, ClosedPortIsNoConnection) {
    const Result result = SendTo("127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()));
    // Code 3 is "no connection", as against the 7 of a server that accepts the connection but
    // gives no usable reply.
    EXPECT_EQ(result.code, 3);
    EXPECT_EQ(result.url, "");
}

TEST(TrophySender, SilentServerEndsTheSendAtItsTimeOut) {
    LocalHttpServer server{LocalHttpServer::Silent()};
    CapturingLogger logger;
    // The time is taken around the whole of SendTo, so it includes starting the thread and up to
    // one polling step of WaitFinished.
    const auto start = Clock::now();
    const Result result = SendTo(server.Address(), &logger, 1.0f);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(result.code, 7);
    // The server would hold the connection for a minute; the bound above is
    // loose so a loaded machine cannot fail it.
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 30.0);
    // The same status is logged for a reply that is too long; the message checked next tells the
    // two apart.
    EXPECT_NE(logger.Text().find("\nserver return(status): 1000\n"), std::string::npos) << logger.Text();
    EXPECT_NE(logger.Text().find("\nNo reply from the server within 1 s.\n"), std::string::npos) << logger.Text();
}

// Counts the threads of this process: Linux keeps one entry for each in /proc/self/task.
int ThreadCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

// A server that holds each connection open: every send that times out
// closes its own, and nothing of it stays running.
TEST(TrophySender, TimedOutSendsLeaveNoThreadBehind) {
    LocalHttpServer server{LocalHttpServer::Silent()};
    // Counted with the server already made, so that a thread it started in its constructor belongs
    // to the base.
    const int before = ThreadCount();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SendTo(server.Address(), nullptr, 0.5f).code, 7);
    // Makes sure that all four sends reached the server. Had they failed earlier, the thread count
    // would say nothing about sends that time out.
    ASSERT_TRUE(server.WaitForRequests(4, 10));
    // The server holds the connections for a minute; the sends' threads end
    // well before that.
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (ThreadCount() > before && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ThreadCount(), before);
}

// Counts the open descriptors of this process. The one that reads the directory may be among them,
// but it is so in each call, and the tests only compare two counts.
int FdCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(TrophySender, FindsTheServerByItsName) {
    LocalHttpServer server(LocalHttpServer::Reply(200, "\nCODE=0&URL=a"));
    LocalNameServer names(LocalNameServer::Addresses{{"hall.example", "127.0.0.1"}});
    // The settings name just the local name server, so the look-up does not depend on the
    // machine's own configuration.
    TrophySender sender(NameLookupSettings{"", {names.Address()}, {}});
    // The port must come off before the look-up, since the name server knows only "hall.example".
    const std::string host = "hall.example:" + std::to_string(server.Port());
    sender.SendAsync(SampleData(), host, "/", nullptr, 10);
    ASSERT_TRUE(WaitFinished(sender));
    EXPECT_EQ(sender.GetResultCode(), 0);
    EXPECT_EQ(sender.GetResultUrl(), "a");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].fields.at("host"), host);
}

// A name server that never answers: each send ends at its time-out with "no
// connection", and nothing of the look-up (thread, socket) outlives it.
TEST(TrophySender, SilentNameServerIsNoConnectionAndLeavesNothingRunning) {
    LocalNameServer names(LocalNameServer::Silent{});
    const NameLookupSettings lookup{"", {names.Address()}, {}};
    // Both counts are taken while the name server exists, so its own thread and socket are in them
    // before and after.
    const int threads = ThreadCount();
    const int fds = FdCount();
    for (int i = 0; i < 4; ++i) {
        CapturingLogger logger;
        // A new sender each round, destroyed at the end of it. The logger is declared first and so
        // outlives it.
        TrophySender sender(lookup);
        sender.SendAsync(SampleData(), "hall.example", "/", &logger, 0.5f);
        ASSERT_TRUE(WaitFinished(sender));
        // A failed look-up counts as "no connection", code 3 with status 1001, while a silent HTTP
        // server gives 7 with status 1000.
        EXPECT_EQ(sender.GetResultCode(), 3);
        EXPECT_NE(logger.Text().find("\nserver return(status): 1001\n"), std::string::npos) << logger.Text();
        EXPECT_NE(logger.Text().find("\nNo name server answered for hall.example within 0.5 s.\n"), std::string::npos);
    }
    // Checked at once, without a grace period: when the last sender is destroyed, its thread and
    // socket must already be gone.
    EXPECT_EQ(ThreadCount(), threads);
    EXPECT_EQ(FdCount(), fds);
}

TEST(TrophySender, DestroyedWhileSendingWaitsNoLongerThanTheTimeOut) {
    LocalHttpServer server{LocalHttpServer::Silent()};
    CapturingLogger logger;
    // Held by pointer so that the test can choose the moment of destruction and time it.
    auto sender = std::make_unique<TrophySender>();
    sender->SendAsync(SampleData(), server.Address(), "/", &logger, 1.0f);
    // Once the request has arrived, the sending thread is waiting for a reply that does not come,
    // which is the state the destructor has to cope with.
    ASSERT_TRUE(server.WaitForRequests(1, 5));
    const auto start = Clock::now();
    sender.reset();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LT(took, 30.0);  // well short of the server's minute, loose for a loaded machine
    // The destructor still writes to the logger, so a logger passed to SendAsync must outlive the
    // sender.
    EXPECT_NE(logger.Text().find("error: trophy sender is deleted, but thread still sending data to server."),
              std::string::npos);
}

TEST(TrophySender, SecondSendWhileSendingIsRefused) {
    LocalHttpServer server(LocalHttpServer::Reply(200, "\nCODE=0&URL=a"));
    CapturingLogger logger;
    TrophySender sender;
    // A new sender starts in this state, which is distinct from kFinished, so WaitFinished cannot
    // mistake it for a completed send.
    EXPECT_EQ(sender.GetState(), TrophySender::kArmed);
    sender.SendAsync(SampleData(), server.Address(), "/", &logger, 5);
    // This call follows while the first send is under way. It must leave only a warning and not
    // disturb the first one's result.
    sender.SendAsync(SampleData(), server.Address(), "/", &logger, 5);
    EXPECT_NE(logger.Text().find("\nWarning: already sending data!\n"), std::string::npos);
    ASSERT_TRUE(WaitFinished(sender));
    EXPECT_EQ(sender.GetResultUrl(), "a");
    // Finished, it may send again; the results stay until then.
    sender.SendAsync(SampleData(), server.Address(), "/", &logger, 5);
    ASSERT_TRUE(WaitFinished(sender));
    EXPECT_TRUE(server.WaitForRequests(2, 5));
    // Three calls but two requests: the refused one was not queued for later either.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(TrophySender, RecordThatCannotBeScrambledIsNotSent) {
    LocalHttpServer server(LocalHttpServer::Reply(200, "\nCODE=0&URL=a"));
    HallOfFameData data = SampleData();
    data.SetLogin("Ren\xE9");
    CapturingLogger logger;
    TrophySender sender;
    sender.SendAsync(data, server.Address(), "/", &logger, 5);
    ASSERT_TRUE(WaitFinished(sender));
    EXPECT_EQ(sender.GetResultCode(), 5);
    // The server's reply would have given the link "a"; an empty one fits a send that never
    // reached it.
    EXPECT_EQ(sender.GetResultUrl(), "");
    EXPECT_NE(logger.Text().find("Can't generate or crypt data.\n"), std::string::npos);
    // Absence can only be checked by waiting: 0.3 s must pass without a request.
    EXPECT_FALSE(server.WaitForRequests(1, 0.3));
}

TEST(ServerAddress, PortComesOffTheHostAndStaysInItsField) {
    // A port of 0 means that none was split off. "h:0", "h:70000" (above 65535) and "h:x1" hold no
    // valid port, so the text stays whole in the host. The scheme also stays with the host, but
    // the slash after a port is dropped.
    struct Case {
        const char* address;
        const char* host;
        unsigned short port;
        const char* field;
    } cases[] = {{"hall.example", "hall.example", 0, "hall.example"},
                 {"hall.example:8080", "hall.example", 8080, "hall.example:8080"},
                 {"http://h:81/", "http://h", 81, "h:81"},
                 {"HTTP://h/", "HTTP://h/", 0, "h"},
                 {"h:80", "h", 80, "h"},
                 {"h:0", "h:0", 0, "h:0"},
                 {"h:70000", "h:70000", 0, "h:70000"},
                 {"h:x1", "h:x1", 0, "h:x1"}};
    for (const Case& c : cases) {
        const HostAndPort split = SplitHostPort(c.address);
        EXPECT_EQ(split.host, c.host) << c.address;
        EXPECT_EQ(split.port, c.port) << c.address;
        EXPECT_EQ(HostField(split), c.field) << c.address;
    }
}

}  // namespace
