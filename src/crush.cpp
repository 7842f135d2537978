#include "crush.h"

#include "engine/platform/platform.h"

crush_exception::crush_exception(const char* file, int line, const std::string& message)
    : m_text(std::string(file ? file : "") + "(" + std::to_string(line) + "):" + message + "\n") {
    platform::DebugOutput(m_text);
}
