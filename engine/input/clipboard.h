// The system clipboard's text in the form Windows programs read it: single
// Windows-1252 bytes with CR LF line ends.
#pragma once

#include "engine/hge_util.h"

#include <string>

namespace engine {

// UTF-8 clipboard text to Windows-1252 with every line end as CR LF.
std::string ClipboardToWindowsText(const std::string& utf8);

// GetClipboardText (hge_util.h) gives the clipboard's text converted so.

}  // namespace engine
