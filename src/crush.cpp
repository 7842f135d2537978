#include "crush.h"

#include "engine/platform/platform.h"

#include <cstring>

namespace {

// The source tree's root as the build spells every file's path: this file's
// own path without "src/crush.cpp" (empty where the build gives the paths
// from the root already).
std::string SourceRoot() {
    const char* const self = __FILE__;
    const char* const tail = "src/crush.cpp";
    const std::size_t length = std::strlen(self);
    const std::size_t tail_length = std::strlen(tail);
    if (length < tail_length || std::strcmp(self + length - tail_length, tail) != 0) return std::string();
    return std::string(self, length - tail_length);
}

// The path from the source tree's root ("src/main/main.cpp"), so a text
// names the same file whichever folder the game was built in; a path from
// elsewhere stays as it is.
std::string FromSourceRoot(const char* file) {
    if (!file) return std::string();
    static const std::string root = SourceRoot();
    if (!root.empty() && std::strncmp(file, root.c_str(), root.size()) == 0) return file + root.size();
    return file;
}

}  // namespace

crush_exception::crush_exception(const char* file, int line, const std::string& message)
    : m_text(FromSourceRoot(file) + "(" + std::to_string(line) + "):" + message + "\n") {
    platform::DebugOutput(m_text);
}
