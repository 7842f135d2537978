#include "lua_support/run_bound.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Lua instructions between two looks at the clock: often enough that a loop
// calling slow functions is still caught soon after the bound, seldom enough
// that the look costs nothing beside the instructions.
constexpr int kInstructionsPerLook = 10000;

double g_boundSeconds = 30.0;
int g_entryDepth = 0;
Clock::time_point g_entryStart;

// The error text for a script caught running past the bound at `where`.
std::string OverrunText(const std::string& where) {
    char bound[32];
    std::snprintf(bound, sizeof(bound), "%g", g_boundSeconds);
    return std::string("a script runs for more than ") + bound + " s without returning: an endless loop? (at " + where +
           ")";
}

void RunBoundHook(lua_State* L, lua_Debug* ar) {
    const bool overrun = g_entryDepth > 0 &&
                         std::chrono::duration<double>(Clock::now() - g_entryStart).count() > g_boundSeconds;
    if (!overrun) {
        // Back from a stop: the thread is looked at every few thousand
        // instructions again.
        if (lua_gethookcount(L) != kInstructionsPerLook) lua_install_run_bound(L);
        return;
    }
    // A count hook runs inside a Lua function: the one that loops.
    lua_getinfo(L, "Sl", ar);
    {
        std::string where = ar->short_src;
        if (ar->currentline > 0) where += ":" + std::to_string(ar->currentline);
        const std::string text = OverrunText(where);
        lua_pushlstring(L, text.data(), text.size());
    }
    // Until the entry ends the thread is looked at every instruction, so a
    // script that catches the error (pcall in the loop) meets it again at
    // once, outside the catch, and the error reaches the game.
    lua_sethook(L, RunBoundHook, LUA_MASKCOUNT, 1);
    lua_error(L);
}

}  // namespace

void lua_install_run_bound(lua_State* L) { lua_sethook(L, RunBoundHook, LUA_MASKCOUNT, kInstructionsPerLook); }

ScriptEntry::ScriptEntry() {
    if (g_entryDepth++ == 0) g_entryStart = Clock::now();
}

ScriptEntry::~ScriptEntry() { --g_entryDepth; }

double lua_set_run_bound(double seconds) {
    const double old = g_boundSeconds;
    g_boundSeconds = seconds;
    return old;
}
