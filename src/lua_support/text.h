// The text of Lua values, read and pushed: the one place where the game
// turns a stack value into text and text into a stack value.
#pragma once

#include <lua.hpp>

#include <string>

// The text of the value at `index` when it is a string or a number; false,
// leaving `text` alone, for any other value. A number is converted on a
// copy, so a table key being walked with lua_next stays a number.
bool lua_value_text(lua_State* L, int index, std::string& text);
// The same as a result: "" when the value has no text.
std::string lua_value_text(lua_State* L, int index);
// What the value at `index` is, for a failure text: a string between single
// quotes, a number as its text, "missing" for nil, true or false, otherwise
// its type ("a table", "a function", ...).
std::string lua_value_description(lua_State* L, int index);
// The text of an error value: the text of a string or a number; for any
// other value, what was raised ("an error value of type table").
std::string lua_error_text(lua_State* L, int index);

// Pushes the text, embedded zeros included; returns 1, the count of results
// a script function that ends with it gives.
int PushText(lua_State* L, const std::string& text);
