// UTF-8 text to single-byte Windows-1252, as the game's text is kept.
#pragma once

#include <string>

namespace engine {

// Each character of the UTF-8 text as one Windows-1252 byte; characters that
// have none, and broken sequences, are dropped.
std::string Utf8ToWindows1252(const std::string& utf8);

}  // namespace engine
