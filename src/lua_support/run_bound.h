// The bound on how long a script may run without returning to the game.
//
// The game enters the scripts in a few places: the frame callback, the start
// (the user-data script, the screen scripts) and every protected call it
// makes, by name or directly. From the outermost of these entries on, a count
// hook looks at the clock every few thousand Lua instructions; a script still
// running past the bound (an endless loop) is stopped with a Lua error that
// names where it was, and fails as any script error there does.
#pragma once

#include <lua.hpp>

// Installs the hook on the state; the coroutines its scripts make take it
// over from it.
void lua_install_run_bound(lua_State* L);

// One entry from the game into the scripts, for as long as it lives. The
// outermost one starts the clock; the bound holds until it ends.
class ScriptEntry {
public:
    ScriptEntry();
    ~ScriptEntry();
    ScriptEntry(const ScriptEntry&) = delete;
    ScriptEntry& operator=(const ScriptEntry&) = delete;
};

// The bound in seconds (30 unless changed); a test makes it small. Returns
// the bound it replaces.
double lua_set_run_bound(double seconds);
