#include "lua_support/lua_state.h"

#include "crush.h"
#include "lua_support/guard.h"
#include "lua_support/run_bound.h"
#include "lua_support/text.h"

#include <string>

namespace {

const char* const kUserDataScript = "assets/data/scripts/system/g_user_data.lua";

// The standard dofile, except that a script it cannot load (missing, or not
// Lua) fails with the file and line of the script that asked for it in
// front of the loader's message, so the failure names that script.
int DoFile(lua_State* L) {
    const char* name = luaL_optstring(L, 1, NULL);
    const int base = lua_gettop(L);
    if (luaL_loadfile(L, name) != 0) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
        return lua_error(L);
    }
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

}  // namespace

int lua_panic(lua_State* L) { throw crush_exception(__FILE__, __LINE__, lua_panic_text(lua_error_text(L, -1))); }

void lua_init(void (*registerFunctions)(lua_State* L)) {
    if (g_luaState != nullptr) CRUSH("second initialize of Lua.");
    lua_State* L = luaL_newstate();
    CRUSH_ASSERT(L != NULL, "can't create Lua state.");
    g_luaState = L;
    luaL_openlibs(L);
    lua_register(L, "dofile", DoFile);
    lua_atpanic(L, lua_panic);
    lua_install_run_bound(L);
    registerFunctions(L);

    if (luaL_loadfile(L, kUserDataScript) != 0 || lua_protected_call(L, 0, LUA_MULTRET) != 0) {
        const std::string error = lua_error_text(L, -1);
        lua_pop(L, 1);
        CRUSH(std::string("can't find file: '") + kUserDataScript + "'.\n lua error: " + error);
    }
}

void lua_shutdown() {
    if (g_luaState != nullptr) lua_close(g_luaState);
    g_luaState = nullptr;
}

