// The table "hge": the game's functions for the scripts. Each area file
// (screen_functions.cpp, control_functions.cpp, media_functions.cpp,
// system_functions.cpp, trophy_functions.cpp) declares its own entries with their index in the
// table; the table merges the areas in index order.
#pragma once

#include "lua_support/guard.h"
#include "lua_support/hge_index.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A function of the table: a script name and a native function that runs
// under the guard. The only way to make one is HgeFunction::Of<F>, which
// wraps F; a bare lua_CFunction does not convert to one, so an unguarded
// function cannot be registered.
class HgeFunction {
public:
    template <lua_CFunction F>
    static constexpr HgeFunction Of(const char* name) {
        return HgeFunction(name, &lua_guarded<F>);
    }

    constexpr const char* Name() const { return m_name; }
    constexpr lua_CFunction Function() const { return m_function; }

private:
    constexpr HgeFunction(const char* name, lua_CFunction function) : m_name(name), m_function(function) {}

    const char* m_name;
    lua_CFunction m_function;
};

// The function of that name in the area file, under its own name.
#define HGE_FUNCTION(name) HgeFunction::Of<name>(#name)

// One entry of an area: the function and its index in the table.
struct HgeEntry {
    int index;
    HgeFunction function;
};

// The entries of one area file.
struct HgeArea {
    const HgeEntry* entries;
    std::size_t count;
};

namespace hge_table_check {

constexpr bool SameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

}  // namespace hge_table_check

// True when every entry's index lies in the table and names that very
// function, and no index comes twice: what an area checks of its own entries
// with static_assert, so a mistake there does not compile.
template <std::size_t N>
constexpr bool HgeEntriesValid(const HgeEntry (&entries)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        const int index = entries[i].index;
        if (index < 0 || index >= kHgeTableSize) return false;
        if (!hge_table_check::SameText(kHgeNames[index], entries[i].function.Name())) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (entries[j].index == index) return false;
        }
    }
    return true;
}

// The area files' entries; each area file defines its own.
HgeArea hge_screen_area();
HgeArea hge_control_area();
HgeArea hge_media_area();
HgeArea hge_system_area();
HgeArea hge_trophy_area();

// The areas' entries in their slots of the table, null where none is.
// Fails when an index is taken twice or an entry's name is not the name of
// its index.
std::array<const HgeFunction*, kHgeTableSize> hge_merge_areas(std::initializer_list<HgeArea> areas);
// The registered functions, index and name, in table order. Fails when an
// index is taken twice or an entry's name is not the name of its index.
std::vector<std::pair<int, std::string>> hge_table_entries();
// Creates the global table "hge" with every registered function, in table
// order, and leaves the stack as it was.
void hge_register(lua_State* L);
// The script names of the registered functions, in table order.
std::vector<std::string> hge_function_names();
// "hge." + name for every script-interface function whose full name contains
// the text, in table order.
std::vector<std::string> lua_api_names_containing(const std::string& text);
