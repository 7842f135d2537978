// The table "hge": the game's functions for the scripts, in one fixed order.
#pragma once

#include "lua_support/guard.h"

#include <string>
#include <vector>

// One entry of the table: a script name and a native function that runs
// under the guard. The only way to make one is HgeFunction::Of<F>, which
// wraps F; a bare lua_CFunction does not convert to an entry, so an
// unguarded function cannot be registered.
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

// The entry of a function of hge_functions.h under its own name.
#define HGE_FUNCTION(name) HgeFunction::Of<hge_api::name>(#name)

// Creates the global table "hge" with every entry, in table order, and
// leaves the stack as it was.
void hge_register(lua_State* L);
// The script names of the entries, in table order.
std::vector<std::string> hge_function_names();
// "hge." + name for every script-interface function whose full name contains
// the text, in table order.
std::vector<std::string> lua_api_names_containing(const std::string& text);

