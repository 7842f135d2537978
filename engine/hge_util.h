// The engine's small public utilities beside hge.h: file, text and INI
// helpers that the game uses the engine's way, and the clipboard's text.
#pragma once

#include <cstdarg>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Files.
bool ReadWholeFile(const std::string& path, std::string* out);
// Writes a temporary file beside the target and renames it over the target,
// so readers see either the old or the new file, never a half-written one.
bool WriteFileAtomically(const std::string& path, const std::string& data);

// Paths and text.
std::string NormalizeSlashes(std::string name);
// The existing path that matches `path` in any letter case, or `path` itself
// when there is none.
std::string ResolveCaseInsensitive(const std::string& path);
// The text that printf would write for the format and arguments; "" for a
// null format or one that cannot be formatted.
std::string FormatLine(const char* format, va_list args);

// INI text with the Windows private-profile rules.
// True when the setting fits on one line: no line break in its section, key
// or value.
bool IniSettingFitsOneLine(const std::string& section, const std::string& key, const std::string& value);
// The trimmed value of the key, or nothing.
std::optional<std::string> IniLookup(const std::string& text, const std::string& section, const std::string& key);
// Every "key=value" line inside a section, in file order: its section's
// name, the key and the value, as IniLookup reads them, in one pass.
struct IniEntry {
    std::string section, key, value;
};
std::vector<IniEntry> IniEntries(const std::string& text);
// Every section name in file order, each once (the first spelling).
std::vector<std::string> IniSectionNames(const std::string& text);
// The lines that the settings rules read nothing from though they hold
// something: neither blank, nor a comment, nor "[section]", nor "key=value"
// inside a section. Each with its number, counted from 1.
struct IniStrayLine {
    int number;
    std::string text;
};
std::vector<IniStrayLine> IniStrayLines(const std::string& text);

// The system clipboard's text as Windows programs read it: single
// Windows-1252 bytes with every line end as CR LF; false when it holds no
// text or there is no window to ask through (headless).
bool GetClipboardText(std::string* out);

}  // namespace engine
