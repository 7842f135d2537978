/*
 * Runs one send at a time on a worker thread and leaves a code, a link and a reason for the
 * caller. SendAsync copies its arguments into the members and starts SendThreadProc, which calls
 * Send: the record is built as XML, scrambled and posted, and Finish stores the outcome. From the
 * worker's start until Finish publishes kFinished, those members belong to the worker. It is
 * joined before they are written again or destroyed. The logger is held as a bare pointer, so it
 * must outlive the send.
 */
#include "trophies/trophy_sender.h"

#include "trophies/http_post.h"
#include "trophies/scramble.h"
#include "trophies/server_reply.h"

#include <cctype>
#include <cstdio>
#include <system_error>

namespace {

void Write(net::ILogger* logger, const std::string& text) {
    if (logger != nullptr) logger->write(text);
}

std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", seconds);
    return text;
}

// What went wrong beyond the status, as a sentence without its full stop;
// empty for nothing.
std::string ProblemSentence(HttpPostProblem problem, const std::string& host, float timeOut) {
    switch (problem) {
        case HttpPostProblem::kNone:
            return "";
        case HttpPostProblem::kNameNotFound:
            return "The server's name has no address: " + host;
        case HttpPostProblem::kNameTimedOut:
            return "No name server answered for " + host + " within " + Seconds(timeOut) + " s";
        case HttpPostProblem::kNoConnection:
            return "No connection to the server " + host;
        case HttpPostProblem::kSendFailed:
            return "The connection to the server was lost while the request was sent";
        case HttpPostProblem::kTimedOut:
            return "No reply from the server within " + Seconds(timeOut) + " s";
        case HttpPostProblem::kTooLong:
            return "The server's reply is longer than " + std::to_string(kMaxHttpReply) + " bytes";
        case HttpPostProblem::kInvalidReply:
            return "The server's reply is not valid HTTP";
    }
    return "";
}

// The sentence as a reason: its first letter small; a send that ran out of
// time says so first.
std::string ProblemReason(HttpPostProblem problem, const std::string& sentence) {
    std::string reason = sentence;
    if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    // With a time-out of 10, kTimedOut reads "time-out: no reply from the server within 10 s".
    if (problem == HttpPostProblem::kNameTimedOut || problem == HttpPostProblem::kTimedOut) {
        reason = "time-out: " + reason;
    }
    return reason;
}

}  // namespace

TrophySender::~TrophySender() {
    if (m_state.load(std::memory_order_acquire) == kSending) {
        Write(m_logger, "error: trophy sender is deleted, but thread still sending data to server.");
    }
    // A std::thread destroyed while joinable ends the program, so a finished worker is joined too;
    // a running one still uses this object's members.
    if (m_worker.joinable()) m_worker.join();
}

void TrophySender::SendAsync(const HallOfFameData& data, const std::string& host, const std::string& path,
                             net::ILogger* logger, float timeOut) {
    if (m_state.load(std::memory_order_acquire) == kSending) {
        Write(logger, "\nWarning: already sending data!\n");
        return;
    }
    // Set before the thread starts, so the caller cannot see the old kFinished once this returns.
    m_state.store(kSending, std::memory_order_relaxed);
    // The last worker has published its result and touches nothing more;
    // it is waited for before its fields are written again.
    if (m_worker.joinable()) m_worker.join();
    m_data = data;
    m_host = host;
    m_path = path;
    m_logger = logger;
    m_timeOut = timeOut;
    m_reasonTaken = false;
    try {
        m_worker = std::thread(&TrophySender::SendThreadProc, this);
    } catch (const std::system_error&) {
        // No worker runs, so the state must leave kSending; otherwise every later send would be
        // refused and Rearm would keep returning false.
        m_state.store(kArmed, std::memory_order_release);
    }
}

bool TrophySender::Rearm() {
    if (m_state.load(std::memory_order_acquire) == kSending) return false;
    // A finished worker has published its result and touches nothing more.
    if (m_worker.joinable()) m_worker.join();
    m_data.Clear();
    m_host.clear();
    m_path.clear();
    m_logger = nullptr;
    m_timeOut = 0.0f;
    m_resultCode = 0;
    m_resultUrl.clear();
    m_resultReason.clear();
    m_reasonTaken = false;
    // Relaxed is enough: the worker is joined, and starting the next thread makes these writes
    // visible to it.
    m_state.store(kArmed, std::memory_order_relaxed);
    return true;
}

void TrophySender::SendThreadProc(TrophySender* sender) {
    sender->m_state.store(kSending, std::memory_order_relaxed);
    try {
        sender->Send();
    } catch (...) {
        // Nothing leaves the worker: a failure of its own is a system error.
        Write(sender->m_logger, "\nThe trophy send failed.\n");
        // Finish publishes as its last step, so whatever was thrown came before kFinished was
        // visible, and this call replaces any half-written result.
        sender->Finish(kTrophySystemError, "", "the send failed on its thread");
    }
}

std::string TrophySender::Destination() const {
    // A missing slash is added: "post" becomes "/post", and an empty path becomes "/".
    const std::string path = m_path.empty() || m_path[0] != '/' ? "/" + m_path : m_path;
    return HostField(SplitHostPort(m_host)) + path;
}

void TrophySender::Finish(int code, const std::string& url, const std::string& reason) {
    m_resultCode = code;
    m_resultUrl = url;
    m_resultReason = reason + " (" + Destination() + ")";
    // Must stay last: a thread that sees kFinished may read the three results at once.
    m_state.store(kFinished, std::memory_order_release);
}

std::string TrophySender::TakeResultReason() {
    // The state is tested first, since until kFinished the worker may still be writing
    // m_resultReason.
    if (GetState() != kFinished || m_reasonTaken) return "";
    m_reasonTaken = true;
    return m_resultReason;
}

void TrophySender::Send() {
    std::string body;
    if (!PrepareBody(m_logger, m_data, body)) {
        Write(m_logger, "Can't generate or crypt data.\n");
        Finish(kTrophyInvalidData, "",
               "the record is not sent: a text of it is too long or holds a character other than printable ASCII");
        return;
    }

    const HttpPostReply http =
        PostWithin(m_host, m_path, body, m_timeOut, m_lookup ? *m_lookup : SystemNameLookupSettings());
    const ServerReply reply = ReadServerReply(http.body);
    int code = reply.code;
    const int forced = ResultCodeForStatus(http.status);
    // The status outranks the body: 404 with "CODE=0" ends as kTrophySystemError.
    if (forced >= 0) code = forced;

    Write(m_logger, "\nserver return(status): " + std::to_string(http.status) + "\nserver message(body): " +
                        http.body + "\n");
    const std::string problem = ProblemSentence(http.problem, m_host, m_timeOut);
    std::string reason;
    // The first cause that applies gives the reason: a problem in the exchange, a forced status, a
    // missing code, an unknown code. Only the last two change the code here.
    if (!problem.empty()) {
        Write(m_logger, "\n" + problem + ".\n");
        reason = ProblemReason(http.problem, problem);
    } else if (forced >= 0) {
        reason = "the server answered with HTTP status " + std::to_string(http.status);
    } else if (!reply.hasCode) {
        Write(m_logger, "\nNo result code in the server's reply.\n");
        code = kTrophySystemError;
        reason = "the server's reply holds no result code (CODE=)";
    } else if (ResultCodeName(code) == nullptr) {
        const std::string unknown = "Unknown result code " + std::to_string(code) + " in the server's reply";
        Write(m_logger, "\n" + unknown + ".\n");
        code = kTrophySystemError;
        // reply.code still holds the number received, say 12, while code has just become
        // kTrophySystemError.
        reason = "the server's reply has an unknown result code, " + std::to_string(reply.code);
    } else {
        reason = "the server's answer";
    }
    Finish(code, reply.url, reason);
}

bool TrophySender::PrepareBody(net::ILogger* logger, const HallOfFameData& data, std::string& body) {
    const bool built = HallOfFameData::BuildXml(data, body);
    Write(logger, "\n----DATA-BEGIN---------------------------------------------\n");
    // Logged before ScrambleText replaces the body in place, so the log shows the XML and not its
    // substitution, even when the build failed.
    Write(logger, body);
    Write(logger, "\n----DATA-END-----------------------------------------------\n");
    if (!built || !ScrambleText(body)) {
        // ScrambleText leaves the text as it was when it fails, so the unscrambled XML has to be
        // cleared here.
        body.clear();
        return false;
    }
    return true;
}
