// The native functions of the table "hge", by area. Each follows the
// argument rules of args.h, reports a failure by throwing crush_exception
// and runs under the guard only: the table in hge_table.cpp is the one
// place that lists them.
#pragma once

#include <lua.hpp>

namespace hge_api {

// Screens, the screen history and dialogs: screen_functions.cpp.

// Controls: control_functions.cpp.
int control_set_focus(lua_State* L);
int control_set_position(lua_State* L);
int control_get_position(lua_State* L);
int control_get_rect(lua_State* L);
int control_set_rect(lua_State* L);
int control_ge_set_scale(lua_State* L);
int control_set_visible(lua_State* L);
int control_get_visible(lua_State* L);
int control_get_color(lua_State* L);
int control_set_color(lua_State* L);
int control_set_hide(lua_State* L);
int control_get_hide(lua_State* L);
int control_get_param(lua_State* L);
int control_set_param(lua_State* L);
int button_set_state(lua_State* L);
int button_get_state(lua_State* L);
int button_set_text(lua_State* L);
int image_get_sprite(lua_State* L);
int image_set_sprite(lua_State* L);
int image_set_blink(lua_State* L);
int image_start_scroll(lua_State* L);

// Audio, the cursor, resources and particles: media_functions.cpp.

// System, settings, files, the schedule, events, trophies and the log:
// system_functions.cpp.

}  // namespace hge_api
