// The engine log: one line per call, flushed at once. Silent until a path is set.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {

// The text that printf would write for the format and arguments; "" for a
// null format or one that cannot be formatted.
std::string FormatLine(const char* format, va_list args);

class LogFile {
public:
    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    // Starts a new log at the path (the file is emptied); an empty path stops logging.
    void Open(const std::string& path);
    void Write(const std::string& line);
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace engine
