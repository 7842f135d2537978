// The text of a Lua value that scripts give as a name or a property.
#pragma once

#include <lua.hpp>

#include <string>

// The text of the value at `index` when it is a string or a number; false,
// leaving `text` alone, for any other value. A number is converted on a
// copy, so a table key being walked with lua_next stays a number.
bool lua_value_text(lua_State* L, int index, std::string& text);
