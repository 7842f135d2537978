// A table of named texts read from a "[HGESTRINGTABLE]" file, looked up by
// name.
#pragma once

#include "engine/hge.h"
#include "helpers/engine_ref.h"

#include <string>
#include <vector>

class hgeTextTable {
public:
    // Longest name and value kept; longer ones are cut to these.
    static constexpr std::size_t kMaxName = 63;
    static constexpr std::size_t kMaxValue = 8191;

    // A missing file gives an empty table silently; a malformed one logs
    // "String table <file> has incorrect format." and keeps the entries
    // read before the fault.
    explicit hgeTextTable(const char* filename);
    ~hgeTextTable();
    hgeTextTable(const hgeTextTable&) = delete;
    hgeTextTable& operator=(const hgeTextTable&) = delete;

    // The value of the last entry of that name in the file, or null.
    const char* Lookup(const char* name) const;
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        std::string value;
    };

    void Parse(const char* text, const char* filename);

    std::vector<Entry> entries_;  // in file order
    helpers::EngineRef hge_;
};
