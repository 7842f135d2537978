#include "engine_log.h"

#include "engine/hge.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

EngineLog::EngineLog(HGE* hge) : hge_(hge) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/replicgen-log-XXXXXX";
    const int fd = ::mkstemp(&path[0]);
    if (fd < 0) return;
    ::close(fd);
    path_ = path;
    hge_->System_SetState(HGE_LOGFILE, path_.c_str());
}

EngineLog::~EngineLog() {
    if (path_.empty()) return;
    hge_->System_SetState(HGE_LOGFILE, "");
    ::unlink(path_.c_str());
}

std::vector<std::string> EngineLog::Take() {
    std::vector<std::string> lines;
    if (path_.empty()) return lines;
    std::FILE* file = std::fopen(path_.c_str(), "rb");
    if (file == nullptr) return lines;
    if (std::fseek(file, read_, SEEK_SET) == 0) {
        std::string line;
        int c;
        while ((c = std::fgetc(file)) != EOF) {
            ++read_;
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        }
        // An unfinished line is taken again, whole, next time.
        read_ -= static_cast<long>(line.size());
    }
    std::fclose(file);
    return lines;
}
