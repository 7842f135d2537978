// Calls of global script functions by name, and the end of the process on a
// script error there.
#pragma once

#include <lua.hpp>

// Calls the global script function `name`. The signature lists one letter per
// argument, then optionally ">" and one letter per result: "d" double, "i"
// int, "s" zero-terminated string. Arguments follow as values, then results
// as pointers (double*, int*, const char**). Results stay on the stack for
// the caller to read and pop. A script error ends the process.
void lua_call_function(const char* name, const char* signature, ...);
// Writes the message to standard error and the log, closes the state and
// ends the process with exit code 1.
[[noreturn]] void lua_fatal_error(lua_State* L, const char* format, ...) __attribute__((format(printf, 2, 3)));

