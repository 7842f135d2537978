#pragma once

#include <string>

// The error box drawn in a window of the game's own, with the system font,
// where the system's message box cannot be shown: the caption and the text
// stay until the player closes the window or presses a key or a mouse
// button. False when no window or no system font could be had; the text has
// gone to standard error either way.
bool ShowFailureWindow(const std::string& caption, const std::string& text);
