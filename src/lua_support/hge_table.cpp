#include "lua_support/hge_table.h"

#include "lua_support/hge_functions.h"

#include <initializer_list>

namespace {

// Every function of the table "hge", in table order: the developer console
// lists its completions in this order. Entries are written with
// HGE_FUNCTION(name) and come from the four areas of hge_functions.h.
constexpr std::initializer_list<HgeFunction> kHgeTable = {
    // 62 to 82: the control base, buttons and images.
    HGE_FUNCTION(control_set_focus),
    HGE_FUNCTION(control_set_position),
    HGE_FUNCTION(control_get_position),
    HGE_FUNCTION(control_get_rect),
    HGE_FUNCTION(control_set_rect),
    HGE_FUNCTION(control_ge_set_scale),
    HGE_FUNCTION(control_set_visible),
    HGE_FUNCTION(control_get_visible),
    HGE_FUNCTION(control_get_color),
    HGE_FUNCTION(control_set_color),
    HGE_FUNCTION(control_set_hide),
    HGE_FUNCTION(control_get_hide),
    HGE_FUNCTION(control_get_param),
    HGE_FUNCTION(control_set_param),
    HGE_FUNCTION(button_set_state),
    HGE_FUNCTION(button_get_state),
    HGE_FUNCTION(button_set_text),
    HGE_FUNCTION(image_get_sprite),
    HGE_FUNCTION(image_set_sprite),
    HGE_FUNCTION(image_set_blink),
    HGE_FUNCTION(image_start_scroll),
};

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
