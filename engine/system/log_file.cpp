/*
 * Formats printf-style text of any length and writes lines to a log file that Open replaces or
 * closes.
 */
#include "engine/system/log_file.h"

#include <vector>

namespace engine {

std::string FormatLine(const char* format, va_list args) {
    if (!format) return std::string();
    // The measuring pass uses up its argument list, so it runs on a copy and leaves `args` for the
    // pass that writes.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

LogFile::~LogFile() { Open(""); }

void LogFile::Open(const std::string& path) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!path.empty()) file_ = std::fopen(path.c_str(), "w");
}

void LogFile::Write(const std::string& line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    // Once flushed, the line outlives a crash of the process.
    std::fflush(file_);
}

}  // namespace engine
