// The engine log: one line per call, flushed at once. Silent until a path is set.
#pragma once

#include "engine/hge_util.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {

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
