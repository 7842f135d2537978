// Puts the Lua stack back to a height when it goes out of scope, also when a
// failure passes.
#pragma once

#include "lua_support/guard.h"

#include <lua.hpp>

#include <exception>

class LuaStackGuard {
public:
    // The stack goes back to `top` values.
    LuaStackGuard(lua_State* L, int top) : m_L(L), m_top(top), m_exceptions(std::uncaught_exceptions()) {}
    ~LuaStackGuard() {
        // A Lua error passing through a guarded call is the value on the
        // top: the protected call that takes it reads it there, so it stays
        // on top, just above the restored height.
        if (std::uncaught_exceptions() > m_exceptions && lua_in_guarded_call() && lua_gettop(m_L) > m_top) {
            if (lua_gettop(m_L) > m_top + 1) lua_replace(m_L, m_top + 1);
            lua_settop(m_L, m_top + 1);
            return;
        }
        lua_settop(m_L, m_top);
    }
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

private:
    lua_State* m_L;
    int m_top;
    int m_exceptions;
};
