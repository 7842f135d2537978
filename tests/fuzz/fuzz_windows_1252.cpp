// UTF-8 text to Windows-1252: any bytes give at most one byte per character,
// the ASCII of the input exactly as it stands (no overlong form makes one),
// and every other byte from a character that maps to it.
#include "engine/input/clipboard.h"
#include "engine/input/windows_1252.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Ascii(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (static_cast<unsigned char>(c) < 0x80) out += c;
    }
    return out;
}

std::string WithoutCr(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c != '\r') out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string utf8(reinterpret_cast<const char*>(data), size);
    const std::string bytes = engine::Utf8ToWindows1252(utf8);
    if (bytes.size() > utf8.size()) std::abort();
    if (Ascii(bytes) != Ascii(utf8)) std::abort();
    // Each byte of 0x80 and above comes from a sequence of two or three bytes.
    std::size_t high = 0;
    for (char c : bytes) high += static_cast<unsigned char>(c) >= 0x80;
    if (high * 2 > utf8.size() - Ascii(utf8).size()) std::abort();
    // The clipboard's text: the same characters, every line ending in "\r\n".
    const std::string pasted = engine::ClipboardToWindowsText(utf8);
    if (WithoutCr(pasted) != WithoutCr(bytes)) std::abort();
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        if (pasted[i] == '\n' && (i == 0 || pasted[i - 1] != '\r')) std::abort();
    }
    return 0;
}
