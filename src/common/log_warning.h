// The game's warnings: content that still loads, with what was passed over.
#pragma once

#include <string>

// Logs "WARNING: " + text as one line of the game's log, the bytes outside
// printable ASCII written as \xHH (EscapedForLog); nothing without an engine.
void LogWarning(const std::string& text);
