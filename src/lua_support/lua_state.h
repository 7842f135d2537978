// The game's one Lua state: its start, its close and the panic handler.
#pragma once

#include <lua.hpp>

extern lua_State* g_luaState;

// Creates the state, registers the table "hge", runs the user-data script
// and creates the schedule manager.
void lua_init();
void lua_shutdown();
// Lua's last resort for an error outside any protected call: throws.
int lua_panic(lua_State* L);
