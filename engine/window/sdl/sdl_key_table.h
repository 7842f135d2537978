// SDL keys to the Windows virtual-key codes.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

namespace engine {

// The virtual-key code of a keyboard key, or 0 for keys with none. Letters
// follow the keyboard layout; every other key its position.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace engine
