// Puts the Lua stack back to a height when it goes out of scope, also when a
// failure passes.
#pragma once

#include <lua.hpp>

class LuaStackGuard {
public:
    // The stack goes back to `top` values.
    LuaStackGuard(lua_State* L, int top) : m_L(L), m_top(top) {}
    ~LuaStackGuard() { lua_settop(m_L, m_top); }
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

private:
    lua_State* m_L;
    int m_top;
};
