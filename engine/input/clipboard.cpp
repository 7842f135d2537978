/*
 * Fetches the platform clipboard's UTF-8, converts it to single bytes, then completes the line
 * ends.
 */
#include "engine/input/clipboard.h"

#include "engine/input/windows_1252.h"
#include "engine/platform/platform.h"

namespace engine {

std::string ClipboardToWindowsText(const std::string& utf8) {
    const std::string bytes = Utf8ToWindows1252(utf8);
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Looks back in the input, not the output: "a\n\r\n" becomes "a\r\n\r\n", and a lone CR
        // stays alone.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out.push_back('\r');
        out.push_back(bytes[i]);
    }
    return out;
}

bool GetClipboardText(std::string* out) {
    std::string utf8;
    // On failure the caller's string keeps its old contents.
    if (!platform::ClipboardText(&utf8)) return false;
    *out = ClipboardToWindowsText(utf8);
    return true;
}

}  // namespace engine
