#include "lua_support/hge_table.h"

#include "lua_support/hge_functions.h"

#include <initializer_list>

namespace {

// Every function of the table "hge", in table order: the developer console
// lists its completions in this order. Entries are written with
// HGE_FUNCTION(name) and come from the four areas of hge_functions.h.
constexpr std::initializer_list<HgeFunction> kHgeTable = {
    HGE_FUNCTION(fade),
    HGE_FUNCTION(pop_prev_screen_id),
    HGE_FUNCTION(get_prev_screen_id),
    HGE_FUNCTION(push_prev_screen_id),
    HGE_FUNCTION(get_current_screen_id),
    HGE_FUNCTION(get_screen_data_by_id),
    HGE_FUNCTION(dialog_queue_state),
    HGE_FUNCTION(delete_screen_by_id),
    HGE_FUNCTION(set_screen_by_id),
    HGE_FUNCTION(leave_current_screen),
    HGE_FUNCTION(save_gui),
    HGE_FUNCTION(set_screen_back),
    HGE_FUNCTION(set_screen_inter_index),
    HGE_FUNCTION(screen_call_on_user_click),
    HGE_FUNCTION(load_screen),
    HGE_FUNCTION(is_loaded_screen),
    HGE_FUNCTION(sync_screen),
    HGE_FUNCTION(delete_current_episode_screens),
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
