/*
 * Reads go through the Lua stack, writes through generated Lua statements. Each getter has
 * PushField leave one value on the stack, converts it and pops it. Each setter builds an
 * assignment as text, runs it with RunStatement and then fires an event, so the new value is in
 * place by then. They all share g_luaState and need the global table to exist.
 */
#include "user_data_lua_table_wrapper.h"

#include "common/common.h"
#include "crush.h"
#include "helpers/values/trunc_int.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/text.h"
#include "player.h"

#include <cstdio>

const char* const USER_DATA_LUA_TABLE_NAME = "g_user_data";

namespace {

// Pushes the field of the key, following a dotted key through nested
// tables; a missing step gives nil. A failing step leaves the stack as it
// was found.
void PushField(lua_State* L, const std::string& key) {
    lua_read_field(L, LUA_GLOBALSINDEX, USER_DATA_LUA_TABLE_NAME);
    if (!lua_istable(L, -1)) {
        const std::string value = lua_value_description(L, -1);
        lua_pop(L, 1);
        CRUSH(std::string("No USER_DATA_LUA_TABLE_NAME (") + USER_DATA_LUA_TABLE_NAME + " is " + value +
              ", reading '" + key + "')");
    }
    try {
        for (const std::string& part : SplitString(key, ".")) {
            // With the key "a.b" one stack slot holds in turn the user-data table, a and b, each
            // parent being removed once its field is pushed. If a is no table, nil takes its place
            // and the remaining parts give nil too.
            if (lua_istable(L, -1)) {
                lua_read_field(L, -1, part.c_str());
            } else {
                lua_pushnil(L);
            }
            lua_remove(L, -2);
        }
    } catch (void*) {
        throw;  // Lua's own error: its protected call resets the stack
    } catch (...) {
        lua_pop(L, 1);
        throw;
    }
}

// A Lua string literal that reads back as exactly these bytes.
std::string QuoteForLua(const std::string& text) {
    std::string literal = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            literal += static_cast<char>(c);
        } else {
            char escape[5];
            // Lua reads up to three digits after the backslash, so all three are written: a
            // newline followed by the digit 1 becomes \0101, where \101 would read as one letter.
            std::snprintf(escape, sizeof(escape), "\\%03u", static_cast<unsigned>(c));
            literal += escape;
        }
    }
    return literal + "\"";
}

void RunStatement(const std::string& key, const std::string& statement) {
    lua_State* L = g_luaState;
    // A statement that does not compile is not run; either failure leaves one message to pop.
    if (luaL_loadbuffer(L, statement.data(), statement.size(), "=user data") != 0 ||
        lua_protected_call(L, 0, 0) != 0) {
        const std::string error = lua_error_text(L, -1);
        lua_pop(L, 1);
        CRUSH(error + " (writing '" + key + "' of " + USER_DATA_LUA_TABLE_NAME + ")");
    }
}

}  // namespace

float UserDataLuaTableWrapper::GetFloat(const std::string& key) {
    lua_State* L = g_luaState;
    PushField(L, key);
    // lua_isnumber also accepts a string that reads as a number, so "12" gives 12, while nil gives
    // 0.
    const float value = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : 0.0f;
    lua_pop(L, 1);
    return value;
}

int UserDataLuaTableWrapper::GetInt(const std::string& key) {
    lua_State* L = g_luaState;
    PushField(L, key);
    const int value = lua_isnumber(L, -1) ? TruncToInt(lua_tonumber(L, -1)) : 0;
    lua_pop(L, 1);
    return value;
}

std::string UserDataLuaTableWrapper::GetString(const std::string& key) {
    lua_State* L = g_luaState;
    PushField(L, key);
    std::string value;
    if (lua_isstring(L, -1)) {
        std::size_t length = 0;
        // A number is converted in its stack slot, not in the table. The text belongs to Lua, so
        // it is copied before the pop, with its length to keep zero bytes.
        const char* text = lua_tolstring(L, -1, &length);
        value.assign(text, length);
    }
    lua_pop(L, 1);
    return value;
}

void UserDataLuaTableWrapper::SetInt(const std::string& key, int value, int increment) {
    RunStatement(key, std::string(USER_DATA_LUA_TABLE_NAME) + "." + key + " = " + std::to_string(value));
    FireEvent("CHANGE_USER_PROPERTY", key);
    if (key == "money" && increment > 0) {
        const int total = TruncToInt(GetFloat("money_total"));
        // With money_total at 100 and an increment of 30 this stores 130. Adding in double avoids
        // int overflow, and the nested call goes no deeper because its key is not "money".
        SetInt("money_total", TruncToInt(static_cast<double>(total) + increment), increment);
        FireEvent("USER_ADD_MONEY", std::to_string(increment));
    }
}

void UserDataLuaTableWrapper::SetString(const std::string& key, const std::string& value) {
    RunStatement(key, std::string(USER_DATA_LUA_TABLE_NAME) + "." + key + " = " + QuoteForLua(value));
    FireEvent("CHANGE_USER_PROPERTY", key);
}
