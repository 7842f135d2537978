/*
 * Gives the engine a temporary log file that lives as long as the object, and reads it through one
 * handle kept open between calls to Take, whose position marks what was already handed on.
 */
#include "engine_log.h"

#include "engine/hge.h"

#include <cstdlib>
#include <unistd.h>

EngineLog::EngineLog(HGE* hge) : hge_(hge) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/replicgen-log-XXXXXX";
    // mkstemp writes the name it chose over the X's in this buffer, so the path is right only
    // after the call.
    const int fd = ::mkstemp(&path[0]);
    if (fd < 0) return;
    ::close(fd);
    path_ = path;
    hge_->System_SetState(HGE_LOGFILE, path_.c_str());
    reader_ = std::fopen(path_.c_str(), "rb");
}

EngineLog::~EngineLog() {
    if (path_.empty()) return;
    hge_->System_SetState(HGE_LOGFILE, "");
    if (reader_ != nullptr) std::fclose(reader_);
    ::unlink(path_.c_str());
}

std::vector<std::string> EngineLog::Take() {
    std::vector<std::string> lines;
    if (reader_ == nullptr) return lines;
    // The engine has written on since the last end of file was met.
    std::clearerr(reader_);
    int c;
    while ((c = std::fgetc(reader_)) != EOF) {
        if (c == '\n') {
            lines.push_back(pending_);
            pending_.clear();
        } else {
            pending_ += static_cast<char>(c);
        }
    }
    return lines;
}
