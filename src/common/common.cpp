/*
 * Sets up the engine pointer and key names, makes the player's folder, and supplies small
 * conversions for text and numbers. InitCommon has to run before code that relies on the key table
 * or the pointer, since it sizes the one and sets the other. The conversions keep no state, and
 * malformed number text yields a default or partial value instead of an error. Folder creation and
 * the XOR report their failures through CRUSH and its asserts.
 */
#include "common/common.h"

#include "crush.h"
#include "engine/platform/platform.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

// Adds one character to the prefix for each code, so a range suits single digits or letters only:
// code 67 in the range from 65 with 'A' becomes HGEK_C. The table must already be sized.
void NameRange(int first, int last, const char* prefix, char start) {
    for (int code = first; code <= last; ++code) {
        g_keyNames[static_cast<std::size_t>(code)] = std::string(prefix) + static_cast<char>(start + (code - first));
    }
}

}  // namespace

void InitCommon(HGE* hge) {
    CRUSH_ASSERT(hge != NULL, "error");
    g_hge = hge;
    // Sizes the table before the indexed writes below and clears names from an earlier call. Codes
    // that get no name stay empty strings.
    g_keyNames.assign(256, std::string());
    static const struct {
        int code;
        const char* name;
    } kNames[] = {
        {1, "HGEK_LBUTTON"}, {2, "HGEK_RBUTTON"}, {4, "HGEK_MBUTTON"}, {9, "HGEK_TAB"}, {13, "HGEK_ENTER"},
        {16, "HGEK_SHIFT"}, {17, "HGEK_CTRL"}, {18, "HGEK_ALT"}, {19, "HGEK_PAUSE"}, {20, "HGEK_CAPSLOCK"},
        {27, "HGEK_ESCAPE"}, {32, "HGEK_SPACE"}, {33, "HGEK_PGUP"}, {34, "HGEK_PGDN"}, {35, "HGEK_END"},
        {36, "HGEK_HOME"}, {37, "HGEK_LEFT"}, {38, "HGEK_UP"}, {39, "HGEK_RIGHT"}, {40, "HGEK_DOWN"},
        {45, "HGEK_INSERT"}, {46, "HGEK_DELETE"}, {91, "HGEK_LWIN"}, {92, "HGEK_RWIN"}, {93, "HGEK_APPS"},
        {106, "HGEK_MULTIPLY"}, {107, "HGEK_ADD"}, {109, "HGEK_SUBTRACT"}, {110, "HGEK_DECIMAL"},
        {111, "HGEK_DIVIDE"}, {144, "HGEK_NUMLOCK"}, {145, "HGEK_SCROLLLOCK"}, {186, "HGEK_SEMICOLON"},
        {187, "HGEK_EQUALS"}, {188, "HGEK_COMMA"}, {189, "HGEK_MINUS"}, {190, "HGEK_PERIOD"},
        {191, "HGEK_SLASH"}, {192, "HGEK_GRAVE"}, {219, "HGEK_LBRACKET"}, {220, "HGEK_BACKSLASH"},
        {221, "HGEK_RBRACKET"}, {222, "HGEK_APOSTROPHE"},
    };
    for (const auto& entry : kNames) g_keyNames[static_cast<std::size_t>(entry.code)] = entry.name;
    NameRange(48, 57, "HGEK_", '0');
    NameRange(65, 90, "HGEK_", 'A');
    NameRange(96, 105, "HGEK_NUMPAD", '0');
    // The F keys have codes 112 to 123; F10 to F12 need two digits, which NameRange cannot append.
    for (int f = 1; f <= 12; ++f) g_keyNames[static_cast<std::size_t>(111 + f)] = "HGEK_F" + std::to_string(f);
}

namespace {

const char* const kUserPathFailure = "Error: can't get user path to application data.";

// Makes the folder when it is missing; fails naming it and why not.
void MakeUserFolder(const std::string& path, const std::string& name) {
    if (platform::PathExists(path) || platform::CreateFolder(path)) return;
    // Saved at once, because later library calls may overwrite errno.
    const int error = errno;
    std::string why = std::strerror(error);
    // ENAMETOOLONG can also mean that the whole path is too long, so the title is blamed only when
    // this one name exceeds the limit.
    if (error == ENAMETOOLONG && name.size() > NAME_MAX) {
        why = "the folder name made from the game's title is too long (" + std::to_string(name.size()) +
              " bytes, at most " + std::to_string(NAME_MAX) + ")";
    }
    CRUSH(std::string(kUserPathFailure) + " Can't create the folder: " + why + ": '" + path + "'.");
}

}  // namespace

std::string GetUserDataPath(const std::string& title) {
    std::string path = platform::ApplicationDataFolder();
    if (path.empty()) {
        CRUSH(std::string(kUserPathFailure) +
              " Neither XDG_DATA_HOME (an absolute path) nor HOME names a folder that can be made.");
    }
    path += "/Tarsel/";
    // The parent is made before the title's folder, which lies inside it.
    MakeUserFolder(path, "Tarsel");
    const std::string name = platform::SafeFolderName(title);
    path += name + "/";
    MakeUserFolder(path, name);
    return path;
}

// Always returns true. A t of 1.5 counts as 1; from 10 to 20, a t of 0.25 gives 12.5.
bool LerpClampedFloat(float from, float to, float t, float& out) {
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    out = from + (to - from) * t;
    return true;
}

bool LerpClamped(const hgeVector& from, const hgeVector& to, float t, hgeVector& out) {
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    out = from + (to - from) * t;
    return true;
}

// Both the buffer and the key must be non-empty, so a caller with no data has to skip the call.
void XorWithKey(std::vector<unsigned char>& buffer, const std::string& key) {
    const std::string k = key;
    const std::size_t sizeData = buffer.size();
    const std::size_t sizeKey = k.size();
    CRUSH_ASSERT_TEXT(0 != sizeData && 0 != sizeKey, "error", "0 != sizeData and 0 != sizeKey");
    for (std::size_t i = 0, j = 0; i < sizeData; ++i, ++j) {
        // The key starts again at its end: with a 3-byte key, buffer byte 3 meets key byte 0.
        if (j >= sizeKey) j = 0;
        buffer[i] ^= static_cast<unsigned char>(k[j]);
    }
}

std::string ToString(int value) { return std::to_string(value); }
std::string ToString(unsigned value) { return std::to_string(value); }

// Stream formatting keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", but
// 1234567 gives "1.23457e+06", so large values do not survive a round trip through text.
std::string ToString(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string ToString(bool value) { return value ? "true" : "false"; }

// Reads the leading number and ignores the rest: "12abc" gives 12, text without a number gives 0,
// and an overflowing value stops at the int limit.
int StrToInt(const std::string& text) {
    std::istringstream in(text);
    int value = 0;
    in >> value;
    return value;
}

float StrToFloat(const std::string& text) {
    std::istringstream in(text);
    float value = 0.0f;
    in >> value;
    return value;
}

// Empty text passes, while a sign or a decimal point does not.
bool IsDecimalDigits(const std::string& text) { return text.find_first_not_of("0123456789") == std::string::npos; }

// Tests characters, not form: empty text passes, and an x may stand anywhere.
bool IsHexDigits(const std::string& text) {
    return text.find_first_not_of("0123456789aAbBcCdDeEfFx") == std::string::npos;
}

// Text made only of hex characters is read in base 16, with or without 0x: "0xFF" gives 255 and
// "10" gives 16. Other text, such as "-5", goes through StrToInt and wraps to unsigned.
unsigned StrToIntAuto(const std::string& text) {
    if (!IsHexDigits(text)) return static_cast<unsigned>(StrToInt(text));
    std::istringstream in(text);
    unsigned value = 0;
    in >> std::hex >> value;
    return value;
}

// Only "true", in any letter case, is true; "1" and "yes" are false. The copy keeps the caller's
// text unchanged.
bool StrToBool(const std::string& text) {
    std::string upper = text;
    ToUpper(upper);
    return upper == "TRUE";
}

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 characters stay intact.
void ToUpper(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

void ToLower(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

// Each character of separators splits on its own. Runs of them give no empty tokens: "a,,b" split
// at "," gives "a" and "b".
std::vector<std::string> SplitString(const std::string& text, const std::string& separators) {
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(separators, pos);
        if (start == std::string::npos) break;
        const std::size_t end = text.find_first_of(separators, start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        pos = end == std::string::npos ? text.size() : end;
    }
    return tokens;
}

// Not idempotent: a second call doubles the backslashes again.
std::string EscapeBackslashes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\\') out += '\\';
    }
    return out;
}

bool IsFileExists(const std::string& path) {
    // A folder opens for reading too, but it is not a file.
    std::error_code error;
    // The error_code overload does not throw; a missing path gives false here and then fails to
    // open below.
    if (std::filesystem::is_directory(path, error)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A file that exists but cannot be opened for reading counts as missing.
    if (!f) return false;
    std::fclose(f);
    return true;
}
