// The native functions of the table "hge", by area. Each follows the
// argument rules of args.h, reports a failure by throwing crush_exception
// and runs under the guard only: the table in hge_table.cpp is the one
// place that lists them.
#pragma once

#include <lua.hpp>

namespace hge_api {

// Screens, the screen history and dialogs: screen_functions.cpp.
int fade(lua_State* L);
int pop_prev_screen_id(lua_State* L);
int get_prev_screen_id(lua_State* L);
int push_prev_screen_id(lua_State* L);
int get_current_screen_id(lua_State* L);
int get_screen_data_by_id(lua_State* L);
int dialog_queue_state(lua_State* L);
int delete_screen_by_id(lua_State* L);
int set_screen_by_id(lua_State* L);
int leave_current_screen(lua_State* L);
int save_gui(lua_State* L);
int set_screen_back(lua_State* L);
int set_screen_inter_index(lua_State* L);
int screen_call_on_user_click(lua_State* L);
int load_screen(lua_State* L);
int is_loaded_screen(lua_State* L);
int sync_screen(lua_State* L);
int delete_current_episode_screens(lua_State* L);

// Controls: control_functions.cpp.

// Audio, the cursor, resources and particles: media_functions.cpp.

// System, settings, files, the schedule, events, trophies and the log:
// system_functions.cpp.

}  // namespace hge_api
