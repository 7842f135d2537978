// Settings files: any text is read (sections, keys), and a setting written
// into it reads back as written while every other setting keeps its value.
#include "engine/system/ini_file.h"

#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace {

std::string Trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    const std::string x = Trim(a), y = Trim(b);
    return x.size() == y.size() && strncasecmp(x.data(), y.data(), x.size()) == 0;
}

// Names a line can hold as they are: no "]" in a section, no "=", ";" or
// "[" in a key. Others are stored, but need not read back and may read as
// other lines.
bool Plain(const std::string& section, const std::string& key) {
    return section.find(']') == std::string::npos && key.find_first_of("=;[") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Settings to write: a fixed one, and one named by the text's own first
    // line and last section.
    const std::vector<std::string> sections = engine::IniSectionNames(text);
    const std::string own = text.substr(0, std::min<std::size_t>(text.find_first_of("\r\n"), 32));
    const std::pair<std::string, std::string> written[] = {{"game", "title"},
                                                           {sections.empty() ? own : sections.back(), own}};
    // Settings that must keep their values.
    const std::pair<const char*, const char*> kept[] = {{"game", "title"}, {"game", "version"}, {"settings", "key"}};
    std::optional<std::string> before[3];
    for (int i = 0; i < 3; ++i) before[i] = engine::IniLookup(text, kept[i].first, kept[i].second);

    const std::string value = "written value";
    for (const auto& [section, key] : written) {
        if (!engine::IniSettingFitsOneLine(section, key, value)) continue;
        const std::string updated = engine::IniUpdate(text, section, key, value);
        if (!Plain(section, key)) continue;
        if (engine::IniLookup(updated, section, key) != value) std::abort();
        for (int i = 0; i < 3; ++i) {
            if (SameName(kept[i].first, section) && SameName(kept[i].second, key)) continue;
            if (engine::IniLookup(updated, kept[i].first, kept[i].second) != before[i]) std::abort();
        }
    }
    return 0;
}
