/*
 * Turns the key names and numbers of a script into virtual-key codes, and tells which keys also
 * give a control character. VirtualKeyFromName tries single letters, function keys, numbers and
 * then the name table, and returns at the first form that fits. In both functions 0 means "none",
 * so it can't stand for a key.
 */
#include "engine/input/key_table.h"

#include "engine/hge.h"

#include <cstdlib>
#include <strings.h>

namespace engine {

namespace {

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

int VirtualKeyFromName(const std::string& name) {
    if (name.empty()) return 0;
    if (name.size() == 1) {
        const char c = name[0];
        // Relies on the letter codes being consecutive: "c" gives HGEK_A + 2.
        if (c >= 'a' && c <= 'z') return HGEK_A + (c - 'a');
        if (c >= 'A' && c <= 'Z') return HGEK_A + (c - 'A');
    }
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3 && name.size() >= 2) {
        const int n = std::atoi(name.c_str() + 1);
        // atoi stops at the first non-digit and would read "F1x" as 1, so the rest must be digits
        // as well. "F13" falls through to the table and ends as 0.
        if (n >= 1 && n <= 12 && name.find_first_not_of("0123456789", 1) == std::string::npos) {
            return HGEK_F1 + n - 1;
        }
    }
    if (name.find_first_not_of("0123456789") == std::string::npos ||
        (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X'))) {
        // A lone digit is the key with that digit, not a code: "7" gives HGEK_0 + 7, while "13" is
        // code 13.
        if (name.size() == 1) return HGEK_0 + (name[0] - '0');
        char* end = nullptr;
        // Base 0 reads "0x0D" as 13 and a leading zero as octal, so "010" is 8, and "09" is
        // refused because the parse stops at the 9.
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
    // For these four the virtual-key code equals the ASCII control code, so it is returned as it
    // is.
    case HGEK_ESCAPE: return vk;
    }
    return 0;
}

}  // namespace engine
