// Lua errors and the game's exceptions, kept apart.
//
// Lua is the C++ build of Lua 5.1: a Lua error is a thrown pointer to Lua's
// jump record, so the destructors of C++ frames run when one passes, and
// Lua's protected calls catch every exception. A game exception that reached
// such a catch would be lost, so every C function given to Lua goes through
// the guard: the game's exception is kept and raised as a Lua error, and the
// game's protected call that sees that error throws the kept exception on,
// unchanged. Lua's own errors pass through the guard untouched.
#pragma once

#include <lua.hpp>

#include <string>

// Runs a C function for Lua under the guard.
int lua_call_guarded(lua_State* L, lua_CFunction function);
template <lua_CFunction F>
int lua_guarded(lua_State* L) {
    return lua_call_guarded(L, F);
}

// lua_pcall without an error handler, as an entry into the scripts under
// their run bound (run_bound.h). When the error is one that the guard
// raised, the error value is popped and the kept exception is thrown on;
// otherwise the status is returned as lua_pcall gives it.
int lua_protected_call(lua_State* L, int nargs, int nresults);
// A call of a script function that the game makes directly: a script error
// throws crush_exception "lua panic function: " + the message, as the panic
// handler reports it, and the stack is left as the caller left it.
void lua_call_direct(lua_State* L, int nargs, int nresults);

// Pushes t[key] of the table at `index` (LUA_GLOBALSINDEX for a global),
// read protected: a metamethod may run scripts and fail. A failure inside a
// guarded function travels on as the Lua error it is; in the game's own code
// it throws crush_exception "lua panic function: " + the message, with the
// stack as the caller left it.
void lua_read_field(lua_State* L, int index, const char* key);

// True while a guarded function runs: a Lua error raised now travels to a
// protected call, which takes the value on the stack top as the error.
bool lua_in_guarded_call();

// The scheduled script function being run, "" when none runs.
extern std::string g_runningScheduledCallback;

// "lua panic function: " + the error text, with the running scheduled
// callback when there is one: how a script error that no script caught is
// reported.
std::string lua_panic_text(const std::string& error);
