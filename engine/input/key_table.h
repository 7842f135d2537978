// Key codes: SDL keys to the Windows virtual-key codes, and the names that
// input scripts use for them.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <string>

namespace engine {

// The virtual-key code of a keyboard key, or 0 for keys with none. Letters
// follow the keyboard layout; every other key its position.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

// The virtual-key code named by `name` ("A", "F1", "ENTER", "LBUTTON",
// "SEMICOLON", ... in any letter case), or by its number; 0 when unknown.
int VirtualKeyFromName(const std::string& name);

// The control character Windows gives with a key (Backspace, Tab, Enter,
// Escape), or 0.
int ControlCharForKey(int vk);

}  // namespace engine
