// Where the trophy sender reports what it sends and what the server answers.
#pragma once

#include <string>

namespace net {

// A sink of text lines. The sender calls it from the main thread and from
// its worker thread, so an implementation must accept calls from both.
class ILogger {
public:
    virtual void write(const std::string& text) = 0;
    virtual ~ILogger() = default;
};

}  // namespace net

// The game's trophy logger: every line written to it is discarded.
class Logger : public net::ILogger {
public:
    void write(const std::string&) override {}
};
