// Settings file with the Windows private-profile rules: sections and keys
// match in any letter case, values are trimmed, the first match wins, lines
// starting with ';' are comments. Writes replace the file atomically and keep
// every other line as it was.
#pragma once

#include "engine/hge_util.h"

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

// Parsing on text, shared by the file form and tests.
std::string IniUpdate(const std::string& text, const std::string& section, const std::string& key,
                      const std::string& value);

}  // namespace engine
