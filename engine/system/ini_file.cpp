/*
 * Looks up, lists and changes settings in the text of an ini file. The readers walk the text with
 * ForEachLine, which passes views, while IniUpdate cuts it into owned lines with SplitLines, so
 * that it can edit or add one and join the rest back as they were. Both sides classify lines
 * through SectionOf and KeyValueOf. IniFile holds just a path and caches nothing: Get reads the
 * file again, and Set reads it, updates the text and writes it whole.
 */
#include "engine/system/ini_file.h"

#include "engine/system/file_util.h"

#include <cstdio>
#include <string_view>
#include <strings.h>
#include <vector>

namespace engine {

namespace {

// Text plus ending gives the line back unchanged, so a file with mixed line ends keeps them
// through an update.
struct Line {
    std::string text;     // without its line end
    std::string ending;   // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    // The UTF-8 byte-order mark is skipped, or a "[name]" on the first line would not begin with
    // '[' and its section would be missed.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = text.substr(pos);
            pos = text.size();
        } else {
            line.text = text.substr(pos, nl - pos);
            line.ending = "\n";
            pos = nl + 1;
        }
        // For "a\r\n" this leaves the text "a" and the ending "\r\n"; a last line "a\r" gets the
        // ending "\r".
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.ending = "\r" + line.ending;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Lines are read as views of the text, so that a lookup copies nothing but
// its result.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    const std::size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Views have no terminating zero, so the length is passed on. Comparing sizes first keeps "key"
// from matching the start of "keys".
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || strncasecmp(a.data(), b.data(), a.size()) == 0);
}

// The section name of a "[name]" line, or nothing.
std::optional<std::string_view> SectionOf(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    // Text after the first ']' is ignored: "[ Video ] x" gives "Video". "[]" gives an empty name,
    // which still counts as a section.
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

// Key and value of a "key=value" line; comments and other lines give nothing.
bool KeyValueOf(std::string_view line, std::string_view* key, std::string_view* value) {
    const std::string_view t = Trim(line);
    if (t.empty() || t[0] == ';') return false;
    // The first '=' splits the line, so a value may hold more of them: "a = b=c" gives the key "a"
    // and the value "b=c".
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    *key = Trim(t.substr(0, eq));
    *value = Trim(t.substr(eq + 1));
    return true;
}

// Calls `line` with each line of the text, as SplitLines cuts them, until it
// returns false.
template <typename Visit>
void ForEachLine(const std::string& text, Visit line) {
    const std::string_view all(text);
    std::size_t pos = all.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (pos < all.size()) {
        std::size_t nl = all.find('\n', pos);
        // Without another '\n' the line runs to the end of the text; pos then lands one past the
        // end, which stops the loop.
        if (nl == std::string_view::npos) nl = all.size();
        std::string_view text_of_line = all.substr(pos, nl - pos);
        if (!text_of_line.empty() && text_of_line.back() == '\r') text_of_line.remove_suffix(1);
        if (!line(text_of_line)) return;
        pos = nl + 1;
    }
}

// A last line may end in nothing or in a bare "\r", which is no line break
// once another line follows.
bool EndsLine(const Line& line) { return !line.ending.empty() && line.ending.back() == '\n'; }

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

// A line break in a name or value would spill into further lines, which later reads could take for
// sections or keys of their own.
bool IniSettingFitsOneLine(const std::string& section, const std::string& key, const std::string& value) {
    return !HasLineBreak(section) && !HasLineBreak(key) && !HasLineBreak(value);
}

std::optional<std::string> IniLookup(const std::string& text, const std::string& section, const std::string& key) {
    bool inside = false;
    const std::string_view wanted_section = Trim(section);
    const std::string_view wanted_key = Trim(key);
    std::optional<std::string> found;
    ForEachLine(text, [&](std::string_view line) {
        if (auto name = SectionOf(line)) {
            // Set anew at each header, so a section that appears again further down is searched as
            // well when the earlier one lacks the key.
            inside = SameName(*name, wanted_section);
            return true;
        }
        std::string_view k, v;
        if (inside && KeyValueOf(line, &k, &v) && SameName(k, wanted_key)) {
            found = std::string(v);
            return false;
        }
        return true;
    });
    return found;
}

std::vector<IniEntry> IniEntries(const std::string& text) {
    std::vector<IniEntry> entries;
    // This view points into `text`, so it stays valid from one line to the next. It holds nothing
    // until the first header, and keys above that are left out.
    std::optional<std::string_view> section;
    ForEachLine(text, [&](std::string_view line) {
        if (auto name = SectionOf(line)) {
            section = name;
            return true;
        }
        std::string_view k, v;
        if (section && KeyValueOf(line, &k, &v)) {
            entries.push_back({std::string(*section), std::string(k), std::string(v)});
        }
        return true;
    });
    return entries;
}

// Names that differ only in letter case count once, in the spelling that comes first.
std::vector<std::string> IniSectionNames(const std::string& text) {
    std::vector<std::string> names;
    ForEachLine(text, [&](std::string_view line) {
        const auto name = SectionOf(line);
        if (!name) return true;
        bool known = false;
        for (const std::string& n : names) known = known || SameName(n, *name);
        if (!known) names.emplace_back(*name);
        return true;
    });
    return names;
}

// Collects the lines that lookups pass over: key lines above the first section, and lines without
// '=' that are neither blank, comment nor header. Line numbers start at 1.
std::vector<IniStrayLine> IniStrayLines(const std::string& text) {
    std::vector<IniStrayLine> stray;
    bool inSection = false;
    int number = 0;
    ForEachLine(text, [&](std::string_view line) {
        ++number;
        if (SectionOf(line)) {
            inSection = true;
            return true;
        }
        const std::string_view t = Trim(line);
        std::string_view k, v;
        if (t.empty() || t[0] == ';' || (inSection && KeyValueOf(line, &k, &v))) return true;
        stray.push_back({number, std::string(line)});
        return true;
    });
    return stray;
}

std::string IniUpdate(const std::string& text, const std::string& section, const std::string& key,
                      const std::string& value) {
    std::vector<Line> lines = SplitLines(text);
    const std::string wanted_section(Trim(section));
    const std::string wanted_key(Trim(key));
    // Added lines follow the line end of the first line, or use "\n" when the text is empty.
    const std::string eol = !lines.empty() && lines.front().ending == "\r\n" ? "\r\n" : "\n";
    const std::string new_line = wanted_key + "=" + value;

    bool inside = false;
    std::ptrdiff_t section_line = -1;     // the matching section header
    std::ptrdiff_t last_content = -1;     // last non-blank line of that section
    bool done = false;
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        if (auto name = SectionOf(lines[i].text)) {
            // A later section of the same name is not searched. The key is then added to the first
            // one, where IniLookup meets it before any line further down.
            if (inside) break;   // the first matching section ended without the key
            inside = SameName(*name, wanted_section);
            // Starting last_content at the header lets a section without any content take its new
            // key right below the header.
            if (inside) section_line = last_content = static_cast<std::ptrdiff_t>(i);
            continue;
        }
        if (!inside) continue;
        std::string_view k, v;
        if (KeyValueOf(lines[i].text, &k, &v) && SameName(k, wanted_key)) {
            lines[i].text = new_line;
            done = true;
        } else if (!Trim(lines[i].text).empty()) {
            last_content = static_cast<std::ptrdiff_t>(i);
        }
    }
    if (!done) {
        if (section_line < 0) {
            // Without this a last line that has no '\n' would run into the new header.
            if (!lines.empty() && !EndsLine(lines.back())) lines.back().ending = eol;
            lines.push_back({"[" + wanted_section + "]", eol});
            lines.push_back({new_line, eol});
        } else {
            Line& before = lines[static_cast<std::size_t>(last_content)];
            if (!EndsLine(before)) before.ending = eol;
            // The new key goes above the blank lines that close the section: for "[a]", "x=1", "",
            // "[b]", last_content is 1, so the line lands at index 2 and the blank one still parts
            // it from "[b]".
            lines.insert(lines.begin() + last_content + 1, Line{new_line, eol});
        }
    }
    // A byte-order mark stays, so the file reads as it did.
    std::string out = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? "\xEF\xBB\xBF" : "";
    for (const Line& line : lines) out += line.text + line.ending;
    return out;
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
    std::string text;
    if (path_.empty() || !ReadWholeFile(path_, &text)) return std::nullopt;
    return IniLookup(text, section, key);
}

bool IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
    if (path_.empty() || !IniSettingFitsOneLine(section, key, value)) return false;
    std::string text;
    ReadWholeFile(path_, &text);   // a missing file starts empty
    return WriteFileAtomically(path_, IniUpdate(text, section, key, value));
}

}  // namespace engine
