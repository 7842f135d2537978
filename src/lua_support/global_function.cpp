/*
 * Looks a script function up by name and leaves it on the stack for a call, or restores the stack
 * and throws.
 */
#include "lua_support/global_function.h"

#include "crush.h"
#include "lua_support/guard.h"

void lua_push_global_function(lua_State* L, const std::string& name, const std::string& failure, const char* file,
                              int line) {
    lua_read_field(L, LUA_GLOBALSINDEX, name.c_str());
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        throw crush_exception(file, line, failure);
    }
}
