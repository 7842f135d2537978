// The game's one Lua state: its start, its close and the panic handler.
#pragma once

#include <lua.hpp>

extern lua_State* g_luaState;

// Creates the state, registers the game's functions with `registerFunctions`
// and runs the user-data script, which may already call them (what they
// need, such as the schedule manager, is made before).
void lua_init(void (*registerFunctions)(lua_State* L));
void lua_shutdown();
// Lua's last resort for an error outside any protected call: throws.
int lua_panic(lua_State* L);
