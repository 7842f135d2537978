/*
 * Loads a string table into memory, parses it once into a list of name and value pairs, and
 * answers lookups from that list. The constructor does all the reading; a failed load or a wrong
 * header leaves the list empty. Parsing is a single forward pass over zero-terminated text, and it
 * stops at the first malformed entry.
 */
#include "helpers/text/hgestrings.h"

#include "helpers/engine_ref.h"

#include <algorithm>
#include <cstring>

namespace {

const char kHeader[] = "[HGESTRINGTABLE]";
const std::size_t kHeaderSize = sizeof kHeader - 1;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* SkipSpace(const char* p) {
    while (IsSpace(*p)) ++p;
    return p;
}

void Append(std::string& value, char c) {
    // Characters past the limit are dropped one by one while the parser still reads on to the
    // closing quote.
    if (value.size() < hgeTextTable::kMaxValue) value += c;
}

}  // namespace

hgeTextTable::hgeTextTable(const char* filename) {
    if (!hge_ || !filename) return;
    DWORD size = 0;
    void* data = hge_->Resource_Load(filename, &size);
    if (!data) return;
    // The copy adds the terminating zero that Parse relies on, and lets the resource be freed
    // before parsing.
    std::string text(static_cast<const char*>(data), size);
    hge_->Resource_Free(data);
    Parse(text.c_str(), filename);
}

hgeTextTable::~hgeTextTable() = default;

const char* hgeTextTable::Lookup(const char* name) const {
    if (!name) return nullptr;
    // Searching backwards makes the later of two entries with the same name win.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->name == name) return it->value.c_str();
    }
    return nullptr;
}

void hgeTextTable::Parse(const char* text, const char* filename) {
    if (std::strncmp(text, kHeader, kHeaderSize) != 0) {
        hge_->System_Log("String table %s has incorrect format.", filename);
        return;
    }
    // The character after the header (normally its line break) is skipped,
    // unless the file ends there.
    const char* p = text + kHeaderSize;
    if (*p) ++p;

    for (;;) {
        p = SkipSpace(p);
        if (!*p) return;
        if (*p == ';') {
            while (*p && *p != '\n' && *p != '\r') ++p;
            continue;
        }

        Entry entry;
        const char* name = p;
        while (*p && !IsSpace(*p) && *p != '=') ++p;
        // Only the stored name is cut; p already stands behind the whole name.
        entry.name.assign(name, std::min<std::size_t>(static_cast<std::size_t>(p - name), kMaxName));
        if (!*p) return;

        p = SkipSpace(p);
        const bool equals = *p == '=';
        if (equals) p = SkipSpace(p + 1);
        if (!equals || *p != '"') {
            hge_->System_Log("String table %s has incorrect format.", filename);
            return;
        }
        ++p;

        bool at_end = false;
        for (;;) {
            const char c = *p;
            if (!c) {
                at_end = true;
                break;
            }
            if (c == '"') {
                ++p;
                break;
            }
            if (c == '\\') {
                if (!p[1]) {
                    at_end = true;
                    ++p;
                    break;
                }
                // An escaped n gives a line break; any other escaped character stands for itself,
                // so \" puts a quote in the value without ending it.
                Append(entry.value, p[1] == 'n' ? '\n' : p[1]);
                p += 2;
            } else if (c == '\n' || c == '\r') {
                // A wrapped value: the line break and the indentation after
                // it, and the blanks before it, become one blank.
                p = SkipSpace(p);
                while (!entry.value.empty() && IsSpace(entry.value.back())) entry.value.pop_back();
                Append(entry.value, ' ');
            } else {
                Append(entry.value, c);
                ++p;
            }
        }
        entries_.push_back(std::move(entry));
        // Text that ends inside a value still keeps that entry.
        if (at_end) return;
    }
}
