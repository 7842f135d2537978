// Pushing a global script function that the game calls by name.
#pragma once

#include <lua.hpp>

#include <string>

// Pushes the global `name`, read protected (lua_read_field), when it is a
// function. Otherwise pops it and raises `failure` as a failure of the
// caller's file and line, so that the failure names the code that wanted
// the function.
void lua_push_global_function(lua_State* L, const std::string& name, const std::string& failure, const char* file,
                              int line);

// The same from the calling line.
#define LUA_PUSH_GLOBAL_FUNCTION(L, name, failure) lua_push_global_function((L), (name), (failure), __FILE__, __LINE__)
