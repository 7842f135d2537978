#include "trophies/trophy_sender.h"

#include "trophies/http_post.h"
#include "trophies/scramble.h"
#include "trophies/server_reply.h"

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

// The log line that says what went wrong beyond the status; empty for none.
std::string ProblemText(HttpPostProblem problem, const std::string& host, float timeOut) {
    switch (problem) {
        case HttpPostProblem::kNone:
            return "";
        case HttpPostProblem::kNameNotFound:
            return "\nThe server's name has no address: " + host + "\n";
        case HttpPostProblem::kNameTimedOut:
            return "\nNo name server answered for " + host + " within " + Seconds(timeOut) + " s.\n";
        case HttpPostProblem::kNoConnection:
            return "\nNo connection to the server " + host + ".\n";
        case HttpPostProblem::kSendFailed:
            return "\nThe connection to the server was lost while the request was sent.\n";
        case HttpPostProblem::kTimedOut:
            return "\nNo reply from the server within " + Seconds(timeOut) + " s.\n";
        case HttpPostProblem::kTooLong:
            return "\nThe server's reply is longer than " + std::to_string(kMaxHttpReply) + " bytes.\n";
        case HttpPostProblem::kInvalidReply:
            return "\nThe server's reply is not valid HTTP.\n";
    }
    return "";
}

}  // namespace

TrophySender::~TrophySender() {
    if (m_state.load(std::memory_order_acquire) == kSending) {
        Write(m_logger, "error: trophy sender is deleted, but thread still sending data to server.");
    }
    if (m_worker.joinable()) m_worker.join();
}

void TrophySender::SendAsync(const HallOfFameData& data, const std::string& host, const std::string& path,
                             net::ILogger* logger, float timeOut) {
    if (m_state.load(std::memory_order_acquire) == kSending) {
        Write(logger, "\nWarning: already sending data!\n");
        return;
    }
    m_state.store(kSending, std::memory_order_relaxed);
    // The last worker has published its result and touches nothing more;
    // it is waited for before its fields are written again.
    if (m_worker.joinable()) m_worker.join();
    m_data = data;
    m_host = host;
    m_path = path;
    m_logger = logger;
    m_timeOut = timeOut;
    try {
        m_worker = std::thread(&TrophySender::SendThreadProc, this);
    } catch (const std::system_error&) {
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
        sender->Finish(kTrophySystemError, "");
    }
}

void TrophySender::Finish(int code, const std::string& url) {
    m_resultCode = code;
    m_resultUrl = url;
    m_state.store(kFinished, std::memory_order_release);
}

void TrophySender::Send() {
    std::string body;
    if (!PrepareBody(m_logger, m_data, body)) {
        Write(m_logger, "Can't generate or crypt data.\n");
        Finish(kTrophyInvalidData, "");
        return;
    }

    const HttpPostReply http =
        PostWithin(m_host, m_path, body, m_timeOut, m_lookup ? *m_lookup : SystemNameLookupSettings());
    const ServerReply reply = ReadServerReply(http.body);
    int code = reply.code;
    const int forced = ResultCodeForStatus(http.status);
    if (forced >= 0) code = forced;

    Write(m_logger, "\nserver return(status): " + std::to_string(http.status) + "\nserver message(body): " +
                        http.body + "\n");
    const std::string problem = ProblemText(http.problem, m_host, m_timeOut);
    if (!problem.empty()) {
        Write(m_logger, problem);
    } else if (forced < 0 && !reply.hasCode) {
        Write(m_logger, "\nNo result code in the server's reply.\n");
        code = kTrophySystemError;
    } else if (forced < 0 && ResultCodeName(code) == nullptr) {
        Write(m_logger, "\nUnknown result code " + std::to_string(code) + " in the server's reply.\n");
        code = kTrophySystemError;
    }
    Finish(code, reply.url);
}

bool TrophySender::PrepareBody(net::ILogger* logger, const HallOfFameData& data, std::string& body) {
    const bool built = HallOfFameData::BuildXml(data, body);
    Write(logger, "\n----DATA-BEGIN---------------------------------------------\n");
    Write(logger, body);
    Write(logger, "\n----DATA-END-----------------------------------------------\n");
    if (!built || !ScrambleText(body)) {
        body.clear();
        return false;
    }
    return true;
}
