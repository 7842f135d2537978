// Reads and sets single fields of the scripts' user-data table and announces
// every change as an event.
#pragma once

#include <string>

extern const char* const USER_DATA_LUA_TABLE_NAME;

class UserDataLuaTableWrapper {
public:
    // A key is a Lua name or a dotted path to a nested field.
    static int GetInt(const std::string& key);
    static float GetFloat(const std::string& key);
    static std::string GetString(const std::string& key);
    // `increment` is how much the caller raised the value; a raise of
    // "money" also raises "money_total" and fires "USER_ADD_MONEY".
    static void SetInt(const std::string& key, int value, int increment);
    static void SetString(const std::string& key, const std::string& value);
};
