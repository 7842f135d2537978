// The table "hge": the game's functions for the scripts. Each area file
// (screen_functions.cpp, control_functions.cpp, media_functions.cpp,
// system_functions.cpp, trophy_functions.cpp, location_functions.cpp) lists
// its own functions, each with its index in the table's order, and the table
// (hge_table.cpp) places them in that order. Scripts reach the functions by
// name only, as the table is keyed by name; the order sorts the developer
// console's completions and the guide's list of the functions
// (docs/scripting.md).
#pragma once

#include "lua_support/guard.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// A function of the table: its index in the table's order, a script name
// and a native function that runs under the guard. The only way to make one
// is HgeFunction::Of<F>, which wraps F; a bare lua_CFunction does not
// convert to one, so an unguarded function cannot be registered.
class HgeFunction {
public:
    template <lua_CFunction F>
    static constexpr HgeFunction Of(int index, const char* name) {
        return HgeFunction(index, name, &lua_guarded<F>);
    }

    constexpr int Index() const { return m_index; }
    constexpr const char* Name() const { return m_name; }
    constexpr lua_CFunction Function() const { return m_function; }

private:
    constexpr HgeFunction(int index, const char* name, lua_CFunction function)
        : m_index(index), m_name(name), m_function(function) {}

    int m_index;
    const char* m_name;
    lua_CFunction m_function;
};

// The function of that name in the area file, under its own name, at that
// index of the table's order.
#define HGE_FUNCTION(index, name) HgeFunction::Of<name>(index, #name)

// The entries of one area file.
struct HgeArea {
    const HgeFunction* entries;
    std::size_t count;
};

// The area files' entries; each area file defines its own.
HgeArea hge_screen_area();
HgeArea hge_control_area();
HgeArea hge_media_area();
HgeArea hge_system_area();
HgeArea hge_trophy_area();
HgeArea hge_location_area();

// The areas' functions of a table of that many, each at its index. Fails when
// an index is outside 0 to count - 1, when a name is provided twice, when two
// functions have one index and when no function has an index.
std::vector<const HgeFunction*> hge_merge_areas(std::size_t count, const std::vector<HgeArea>& areas);
// The registered functions, index and name, in table order. Fails as the
// merge does.
std::vector<std::pair<int, std::string>> hge_table_entries();
// Creates the global table "hge" with every registered function, in table
// order, and leaves the stack as it was.
void hge_register(lua_State* L);
// The script names of the registered functions, in table order.
std::vector<std::string> hge_function_names();
// "hge." + name for every script-interface function whose full name contains
// the text, in table order.
std::vector<std::string> lua_api_names_containing(const std::string& text);
