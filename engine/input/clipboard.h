// The system clipboard's text in the form Windows programs read it: single
// Windows-1252 bytes with CR LF line ends.
#pragma once

#include <string>

namespace engine {

// UTF-8 clipboard text to Windows-1252 with every line end as CR LF.
std::string ClipboardToWindowsText(const std::string& utf8);

// The clipboard's text, converted as above; false when it holds no text or
// there is no window to ask through (headless).
bool GetClipboardText(std::string* out);

}  // namespace engine
