// The game's one Lua state: its start, its close and the panic handler.
#pragma once

#include "common/global_owner.h"

#include <lua.hpp>

class ScheduleEventManager;

extern lua_State* g_luaState;

// Creates the state, registers the table "hge", makes the schedule manager
// into `schedule` when there is none yet (the user-data script may already
// schedule calls) and runs the user-data script.
void lua_init(GlobalOwner<ScheduleEventManager>& schedule);
void lua_shutdown();
// Lua's last resort for an error outside any protected call: throws.
int lua_panic(lua_State* L);
