/*
 * Converts stack values to text and back. The readers all rest on the first function, which
 * accepts strings and numbers only; the description and the error text add wording for the other
 * types.
 */
#include "lua_support/text.h"

bool lua_value_text(lua_State* L, int index, std::string& text) {
    const int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return false;
    lua_pushvalue(L, index);
    std::size_t length = 0;
    // The length keeps embedded zeros, and the characters are copied before the pop because they
    // belong to Lua.
    const char* chars = lua_tolstring(L, -1, &length);
    text.assign(chars, length);
    lua_pop(L, 1);
    return true;
}

std::string lua_value_text(lua_State* L, int index) {
    std::string text;
    lua_value_text(L, index, text);
    return text;
}

std::string lua_value_description(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TSTRING) return "'" + lua_value_text(L, index) + "'";
    if (type == LUA_TNUMBER) return lua_value_text(L, index);
    // An index beyond the stack top counts as missing too, like nil.
    if (type == LUA_TNONE || type == LUA_TNIL) return "missing";
    if (type == LUA_TBOOLEAN) return lua_toboolean(L, index) ? "true" : "false";
    return std::string("a ") + lua_typename(L, type);
}

std::string lua_error_text(lua_State* L, int index) {
    std::string text;
    if (lua_value_text(L, index, text)) return text;
    return std::string("an error value of type ") + lua_typename(L, lua_type(L, index));
}

int PushText(lua_State* L, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}
