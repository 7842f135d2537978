// Readers of one field of the table on the stack top.
#pragma once

#include "engine/hge.h"
#include "helpers/values/hgecolor.h"
#include "helpers/values/hgerect.h"
#include "helpers/values/hgevector.h"

#include <lua.hpp>

#include <string>

// Readers of one field of the table on the stack top; each leaves the stack
// as it found it and gives the default for a missing field. The field is
// read with lua_read_field, so a failing metamethod leaves the stack as well.
hgeVector lua_get_field_vector(lua_State* L, const char* field, const hgeVector& def);
hgeBoundingRect lua_get_field_rect(lua_State* L, const char* field, const hgeBoundingRect& def);
float lua_get_field_float(lua_State* L, const char* field, float def);
int lua_get_field_int(lua_State* L, const char* field, int def);
// A time or duration: a number that is finite, at least 0 and at most
// `longest`, else a failure that names the field, the limit and `owner`
// (what the table describes). The default is taken for a value that is not
// a number.
float lua_get_field_time(lua_State* L, const char* field, float def, float longest, const std::string& owner);
std::string lua_get_field_string(lua_State* L, const char* field, const std::string& def);
bool lua_get_field_bool(lua_State* L, const char* field, bool def);
hgeFloatColor lua_get_field_color(lua_State* L, const char* field, DWORD def);
// What the fields being read describe ("control 'ok' on screen 'g_menu'"),
// named in the warning for a sprite or font name that the resource manager
// does not know; scopes nest, the innermost names.
class FieldOwner {
public:
    explicit FieldOwner(const std::string& description);
    ~FieldOwner();
    FieldOwner(const FieldOwner&) = delete;
    FieldOwner& operator=(const FieldOwner&) = delete;

private:
    std::string m_outer;
};
// The description of the innermost FieldOwner, "" outside every one.
std::string lua_field_owner();
// What a failure about `field` of the table on the stack top adds after its
// own words: " (" + the field + " is " + its value + "; " + the owner + ")",
// the value as lua_value_description gives it and the owner left out when
// there is none. The stack is left as it was found.
std::string lua_field_context(lua_State* L, const char* field);
// " (" + the owner + ")", or "" outside every FieldOwner: what a failure
// that names its field in its own words adds.
std::string lua_owner_context();
// The types of the game state's stack values, top first; "" when empty.
std::string lua_get_stack();
