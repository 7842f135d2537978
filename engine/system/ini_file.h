// Settings file with the Windows private-profile rules: sections and keys
// match in any letter case, values are trimmed, the first match wins, lines
// starting with ';' are comments. Writes replace the file atomically and keep
// every other line as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class IniFile {
public:
    void SetPath(const std::string& path) { path_ = path; }
    const std::string& Path() const { return path_; }

    // The trimmed value, or nothing when the file, section or key is missing.
    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    // False when the value cannot be stored (a line break in a name or the
    // value, no path, or the file cannot be written); the file is then unchanged.
    bool Set(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string path_;
};

// True when the setting fits on one line: no line break in its section, key
// or value.
bool IniSettingFitsOneLine(const std::string& section, const std::string& key, const std::string& value);

// Parsing on text, shared by the file form and tests.
std::optional<std::string> IniLookup(const std::string& text, const std::string& section, const std::string& key);
// Every "key=value" line inside a section, in file order: its section's
// name, the key and the value, as IniLookup reads them, in one pass.
struct IniEntry {
    std::string section, key, value;
};
std::vector<IniEntry> IniEntries(const std::string& text);
// Every section name in file order, each once (the first spelling).
std::vector<std::string> IniSectionNames(const std::string& text);
std::string IniUpdate(const std::string& text, const std::string& section, const std::string& key,
                      const std::string& value);

}  // namespace engine
