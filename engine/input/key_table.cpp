#include "engine/input/key_table.h"

#include "engine/hge.h"

#include <cstdlib>
#include <strings.h>

namespace engine {

namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    int vk;
};

// Keys other than letters, by position.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_BACKSPACE, HGEK_BACKSPACE}, {SDL_SCANCODE_TAB, HGEK_TAB},
    {SDL_SCANCODE_RETURN, HGEK_ENTER}, {SDL_SCANCODE_KP_ENTER, HGEK_ENTER},
    {SDL_SCANCODE_LSHIFT, HGEK_SHIFT}, {SDL_SCANCODE_RSHIFT, HGEK_SHIFT},
    {SDL_SCANCODE_LCTRL, HGEK_CTRL}, {SDL_SCANCODE_RCTRL, HGEK_CTRL},
    {SDL_SCANCODE_LALT, HGEK_ALT}, {SDL_SCANCODE_RALT, HGEK_ALT},
    {SDL_SCANCODE_PAUSE, HGEK_PAUSE}, {SDL_SCANCODE_CAPSLOCK, HGEK_CAPSLOCK},
    {SDL_SCANCODE_ESCAPE, HGEK_ESCAPE}, {SDL_SCANCODE_SPACE, HGEK_SPACE},
    {SDL_SCANCODE_PAGEUP, HGEK_PGUP}, {SDL_SCANCODE_PAGEDOWN, HGEK_PGDN},
    {SDL_SCANCODE_END, HGEK_END}, {SDL_SCANCODE_HOME, HGEK_HOME},
    {SDL_SCANCODE_LEFT, HGEK_LEFT}, {SDL_SCANCODE_UP, HGEK_UP},
    {SDL_SCANCODE_RIGHT, HGEK_RIGHT}, {SDL_SCANCODE_DOWN, HGEK_DOWN},
    {SDL_SCANCODE_INSERT, HGEK_INSERT}, {SDL_SCANCODE_DELETE, HGEK_DELETE},
    {SDL_SCANCODE_0, HGEK_0}, {SDL_SCANCODE_1, HGEK_1}, {SDL_SCANCODE_2, HGEK_2},
    {SDL_SCANCODE_3, HGEK_3}, {SDL_SCANCODE_4, HGEK_4}, {SDL_SCANCODE_5, HGEK_5},
    {SDL_SCANCODE_6, HGEK_6}, {SDL_SCANCODE_7, HGEK_7}, {SDL_SCANCODE_8, HGEK_8},
    {SDL_SCANCODE_9, HGEK_9},
    {SDL_SCANCODE_LGUI, HGEK_LWIN}, {SDL_SCANCODE_RGUI, HGEK_RWIN}, {SDL_SCANCODE_APPLICATION, HGEK_APPS},
    {SDL_SCANCODE_KP_0, HGEK_NUMPAD0}, {SDL_SCANCODE_KP_1, HGEK_NUMPAD1}, {SDL_SCANCODE_KP_2, HGEK_NUMPAD2},
    {SDL_SCANCODE_KP_3, HGEK_NUMPAD3}, {SDL_SCANCODE_KP_4, HGEK_NUMPAD4}, {SDL_SCANCODE_KP_5, HGEK_NUMPAD5},
    {SDL_SCANCODE_KP_6, HGEK_NUMPAD6}, {SDL_SCANCODE_KP_7, HGEK_NUMPAD7}, {SDL_SCANCODE_KP_8, HGEK_NUMPAD8},
    {SDL_SCANCODE_KP_9, HGEK_NUMPAD9},
    {SDL_SCANCODE_KP_MULTIPLY, HGEK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, HGEK_ADD},
    {SDL_SCANCODE_KP_MINUS, HGEK_SUBTRACT}, {SDL_SCANCODE_KP_PERIOD, HGEK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, HGEK_DIVIDE},
    {SDL_SCANCODE_F1, HGEK_F1}, {SDL_SCANCODE_F2, HGEK_F2}, {SDL_SCANCODE_F3, HGEK_F3},
    {SDL_SCANCODE_F4, HGEK_F4}, {SDL_SCANCODE_F5, HGEK_F5}, {SDL_SCANCODE_F6, HGEK_F6},
    {SDL_SCANCODE_F7, HGEK_F7}, {SDL_SCANCODE_F8, HGEK_F8}, {SDL_SCANCODE_F9, HGEK_F9},
    {SDL_SCANCODE_F10, HGEK_F10}, {SDL_SCANCODE_F11, HGEK_F11}, {SDL_SCANCODE_F12, HGEK_F12},
    {SDL_SCANCODE_NUMLOCKCLEAR, HGEK_NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, HGEK_SCROLLLOCK},
    {SDL_SCANCODE_SEMICOLON, HGEK_SEMICOLON}, {SDL_SCANCODE_EQUALS, HGEK_EQUALS},
    {SDL_SCANCODE_COMMA, HGEK_COMMA}, {SDL_SCANCODE_MINUS, HGEK_MINUS},
    {SDL_SCANCODE_PERIOD, HGEK_PERIOD}, {SDL_SCANCODE_SLASH, HGEK_SLASH},
    {SDL_SCANCODE_GRAVE, HGEK_GRAVE}, {SDL_SCANCODE_LEFTBRACKET, HGEK_LBRACKET},
    {SDL_SCANCODE_BACKSLASH, HGEK_BACKSLASH}, {SDL_SCANCODE_RIGHTBRACKET, HGEK_RBRACKET},
    {SDL_SCANCODE_APOSTROPHE, HGEK_APOSTROPHE}, {SDL_SCANCODE_NONUSBACKSLASH, HGEK_BACKSLASH},
};

struct NamedKey {
    const char* name;
    int vk;
};

constexpr NamedKey kNamedKeys[] = {
    {"LBUTTON", HGEK_LBUTTON}, {"RBUTTON", HGEK_RBUTTON}, {"MBUTTON", HGEK_MBUTTON},
    {"BACKSPACE", HGEK_BACKSPACE}, {"TAB", HGEK_TAB}, {"ENTER", HGEK_ENTER}, {"SHIFT", HGEK_SHIFT},
    {"CTRL", HGEK_CTRL}, {"ALT", HGEK_ALT}, {"PAUSE", HGEK_PAUSE}, {"CAPSLOCK", HGEK_CAPSLOCK},
    {"ESCAPE", HGEK_ESCAPE}, {"SPACE", HGEK_SPACE}, {"PGUP", HGEK_PGUP}, {"PGDN", HGEK_PGDN},
    {"END", HGEK_END}, {"HOME", HGEK_HOME}, {"LEFT", HGEK_LEFT}, {"UP", HGEK_UP}, {"RIGHT", HGEK_RIGHT},
    {"DOWN", HGEK_DOWN}, {"INSERT", HGEK_INSERT}, {"DELETE", HGEK_DELETE}, {"LWIN", HGEK_LWIN},
    {"RWIN", HGEK_RWIN}, {"APPS", HGEK_APPS}, {"MULTIPLY", HGEK_MULTIPLY}, {"ADD", HGEK_ADD},
    {"SUBTRACT", HGEK_SUBTRACT}, {"DECIMAL", HGEK_DECIMAL}, {"DIVIDE", HGEK_DIVIDE},
    {"NUMLOCK", HGEK_NUMLOCK}, {"SCROLLLOCK", HGEK_SCROLLLOCK}, {"SEMICOLON", HGEK_SEMICOLON},
    {"EQUALS", HGEK_EQUALS}, {"COMMA", HGEK_COMMA}, {"MINUS", HGEK_MINUS}, {"PERIOD", HGEK_PERIOD},
    {"SLASH", HGEK_SLASH}, {"GRAVE", HGEK_GRAVE}, {"LBRACKET", HGEK_LBRACKET},
    {"BACKSLASH", HGEK_BACKSLASH}, {"RBRACKET", HGEK_RBRACKET}, {"APOSTROPHE", HGEK_APOSTROPHE},
};

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return HGEK_A + (key - SDLK_a);
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // A layout whose key here is no Latin letter: fall back to the position.
        return HGEK_A + (scancode - SDL_SCANCODE_A);
    }
    for (const ScancodeKey& entry : kScancodeKeys) {
        if (entry.scancode == scancode) return entry.vk;
    }
    return 0;
}

int VirtualKeyFromName(const std::string& name) {
    if (name.empty()) return 0;
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return HGEK_A + (c - 'a');
        if (c >= 'A' && c <= 'Z') return HGEK_A + (c - 'A');
    }
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3 && name.size() >= 2) {
        const int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12 && name.find_first_not_of("0123456789", 1) == std::string::npos) {
            return HGEK_F1 + n - 1;
        }
    }
    if (name.find_first_not_of("0123456789") == std::string::npos ||
        (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X'))) {
        if (name.size() == 1) return HGEK_0 + (name[0] - '0');
        char* end = nullptr;
        const long value = std::strtol(name.c_str(), &end, 0);
        return *end == '\0' && value > 0 && value < 256 ? static_cast<int>(value) : 0;
    }
    for (const NamedKey& entry : kNamedKeys) {
        if (strcasecmp(entry.name, name.c_str()) == 0) return entry.vk;
    }
    return 0;
}

int ControlCharForKey(int vk) {
    switch (vk) {
    case HGEK_BACKSPACE:
    case HGEK_TAB:
    case HGEK_ENTER:
    case HGEK_ESCAPE: return vk;
    }
    return 0;
}

}  // namespace engine
