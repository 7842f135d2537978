/*
 * Puts the prefix on first, then escapes the whole line.
 */
#include "common/log_warning.h"

#include "common/common.h"
#include "common/log_text.h"

void LogWarning(const std::string& text) {
    if (g_hge != nullptr) g_hge->System_Log("%s", EscapedForLog("WARNING: " + text).c_str());
}
