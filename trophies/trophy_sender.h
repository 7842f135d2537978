// Posts a copy of the hall-of-fame data to the server on a worker thread of
// its own and turns the answer into a result code and a link. The state is
// the only thing the two threads share while a send runs: the worker stores
// the code and link before it publishes "finished" (release), and the main
// thread reads them only after it has seen "finished" (acquire).
#pragma once

#include "trophies/hall_of_fame_data.h"
#include "trophies/logger.h"
#include "trophies/name_lookup.h"

#include <atomic>
#include <optional>
#include <string>
#include <thread>

class TrophySender {
public:
    enum State { kArmed = 0, kSending = 1, kFinished = 2 };

    // Looks the host up as the system is set up to, read at each send.
    TrophySender() = default;
    // Looks the host up as `lookup` says.
    explicit TrophySender(NameLookupSettings lookup) : m_lookup(std::move(lookup)) {}
    // Waits for a running send, which ends within its time-out.
    ~TrophySender();
    TrophySender(const TrophySender&) = delete;
    TrophySender& operator=(const TrophySender&) = delete;

    // Starts a send of a copy of `data` unless one is under way (then only
    // the warning goes to the logger). `host` may carry a port ("name:8080");
    // `timeOut` bounds the whole exchange, in seconds.
    void SendAsync(const HallOfFameData& data, const std::string& host, const std::string& path,
                   net::ILogger* logger, float timeOut);

    // Back to armed, with no data, host, logger or result, as before its
    // first send; false, with nothing changed, while a send runs.
    bool Rearm();

    int GetState() const { return m_state.load(std::memory_order_acquire); }
    // The result of the last send; read them only once GetState() is kFinished.
    int GetResultCode() const { return m_resultCode; }
    const std::string& GetResultUrl() const { return m_resultUrl; }
    // Why the last send ended with its result, in a few words, and where it
    // went: "the reply is not valid HTTP (hall.example:8080/post)". It holds
    // neither the request nor the reply, so nothing secret. Given once: the
    // first call after the send finished has it, every other call gets "".
    // Main thread only, as SendAsync.
    std::string TakeResultReason();

    static void SendThreadProc(TrophySender* sender);
    // Builds the XML body, logs it and scrambles it; false, with the body
    // empty, when it cannot be built or scrambled.
    static bool PrepareBody(net::ILogger* logger, const HallOfFameData& data, std::string& body);

private:
    void Send();
    void Finish(int code, const std::string& url, const std::string& reason);
    // Where the send goes, for the reason: the host's field and the path.
    std::string Destination() const;

    HallOfFameData m_data;
    std::string m_host;
    std::string m_path;
    net::ILogger* m_logger = nullptr;
    float m_timeOut = 0.0f;
    std::atomic<int> m_state{kArmed};
    int m_resultCode = 0;
    std::string m_resultUrl;
    std::string m_resultReason;
    bool m_reasonTaken = false;  // main thread only
    std::thread m_worker;
    std::optional<NameLookupSettings> m_lookup;
};
