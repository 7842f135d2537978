#include "lua_support/hge_table.h"

#include "lua_support/hge_functions.h"

#include <initializer_list>

namespace {

// Every function of the table "hge", in table order: the developer console
// lists its completions in this order. Entries are written with
// HGE_FUNCTION(name) and come from the four areas of hge_functions.h.
constexpr std::initializer_list<HgeFunction> kHgeTable = {};

}  // namespace

void hge_register(lua_State* L) {
    std::vector<luaL_Reg> entries;
    entries.reserve(kHgeTable.size() + 1);
    for (const HgeFunction& f : kHgeTable) entries.push_back({f.Name(), f.Function()});
    entries.push_back({nullptr, nullptr});
    luaL_register(L, "hge", entries.data());
    lua_pop(L, 1);
}

std::vector<std::string> hge_function_names() {
    std::vector<std::string> names;
    for (const HgeFunction& f : kHgeTable) names.push_back(f.Name());
    return names;
}
