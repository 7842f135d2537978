#include "engine/system/log_file.h"

namespace engine {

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
    std::fflush(file_);
}

}  // namespace engine
