// How the functions of the table "hge" read their arguments. Arguments are
// taken by position (1 to n) and never by name; positions past the ones a
// function reads are ignored. A function reports a failure by throwing
// crush_exception from its own file in this folder, never by a Lua error.
#pragma once

#include "helpers/trunc_int.h"
#include "lua_support/text.h"

#include <lua.hpp>

#include <cmath>
#include <string>

namespace hge_api {

// The number of arguments given: optional arguments are decided by it,
// never by the type of a value.
inline int ArgCount(lua_State* L) { return lua_gettop(L); }
inline bool HasArg(lua_State* L, int n) { return lua_gettop(L) >= n; }

// A text: a string unchanged, a number as its Lua text (14 significant
// digits). Any other value, or a missing argument, reads as the empty text.
inline std::string ArgText(lua_State* L, int n) { return lua_value_text(L, n); }

// A number: a number, or a string that reads as one; anything else is 0.
inline double ArgNumber(lua_State* L, int n) { return lua_tonumber(L, n); }
inline float ArgFloat(lua_State* L, int n) { return static_cast<float>(lua_tonumber(L, n)); }

// A whole number to the nearest integer, halves to the even neighbour
// (2.5 gives 2, 3.5 gives 4); NaN gives 0 and values beyond the int range
// are held at its ends.
inline int RoundToInt(double value) { return TruncToInt(std::nearbyint(value)); }
inline int ArgRounded(lua_State* L, int n) { return RoundToInt(lua_tonumber(L, n)); }
// A whole number cut toward zero (2.9 gives 2, -2.9 gives -2), held as above.
inline int ArgTruncated(lua_State* L, int n) { return TruncToInt(lua_tonumber(L, n)); }

// A flag by Lua truth: only nil, false and a missing argument are false.
inline bool ArgBool(lua_State* L, int n) { return lua_toboolean(L, n) != 0; }

}  // namespace hge_api
