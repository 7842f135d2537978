// Key codes: the names that input scripts use for the Windows virtual-key
// codes, and the control characters some keys give.
#pragma once

#include <string>

namespace engine {

// The virtual-key code named by `name` ("A", "F1", "ENTER", "LBUTTON",
// "SEMICOLON", ... in any letter case), or by its number; 0 when unknown.
int VirtualKeyFromName(const std::string& name);

// The control character Windows gives with a key (Backspace, Tab, Enter,
// Escape), or 0.
int ControlCharForKey(int vk);

}  // namespace engine
