// Readers of script-table fields: vectors, rectangles, numbers, texts,
// flags and colours, and the description of the stack.
#include "common/common.h"
#include "crush.h"
#include "helpers/values/hgecolor.h"
#include "helpers/values/hgerect.h"
#include "helpers/values/hgevector.h"
#include "helpers/values/trunc_int.h"
#include "lua_support/fields.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/text.h"

#include <cstdio>
#include <string>

namespace {

// The innermost FieldOwner's description, "" outside every one.
std::string g_fieldOwner;

// " (" + what + "; " + owner + ")", the owner left out when there is none.
std::string Context(const std::string& what) {
    // With the owner "control 'ok'", the text "x is nil" becomes " (x is nil; control 'ok')";
    // outside every owner it is " (x is nil)".
    return " (" + what + (g_fieldOwner.empty() ? std::string() : "; " + g_fieldOwner) + ")";
}

// Element `n` of the table on the stack top, which must be a number; the
// table is `field`, named in the failure.
float RawNumber(lua_State* L, int n, const char* field) {
    // A raw read, so a metatable on the inner table is not consulted, unlike the field itself,
    // which goes through lua_read_field.
    lua_rawgeti(L, -1, n);
    // lua_isnumber also accepts a string that reads as a number, so "12" passes as 12.
    if (!lua_isnumber(L, -1)) {
        CRUSH("not number" + Context("element " + std::to_string(n) + " of " + field + " is " +
                                     lua_value_description(L, -1)));
    }
    const float value = static_cast<float>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return value;
}

}  // namespace

hgeVector lua_get_field_vector(lua_State* L, const char* field, const hgeVector& def) {
    lua_read_field(L, -1, field);
    // Only nil takes the default here; any other value that is not a table is a failure, while
    // lua_get_field_rect gives its default for it.
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return def;
    }
    if (!lua_istable(L, -1)) {
        CRUSH("ERROR: not table." + Context(std::string(field) + " is " + lua_value_description(L, -1)));
    }
    // RawNumber expects the field's table on the stack top and pops its own element, so the next
    // call finds the table there again.
    const float x = RawNumber(L, 1, field);
    const float y = RawNumber(L, 2, field);
    lua_pop(L, 1);
    return hgeVector(x, y);
}

hgeBoundingRect lua_get_field_rect(lua_State* L, const char* field, const hgeBoundingRect& def) {
    hgeBoundingRect result = def;
    lua_read_field(L, -1, field);
    if (lua_istable(L, -1)) {
        const float x = RawNumber(L, 1, field);
        const float y = RawNumber(L, 2, field);
        const float w = RawNumber(L, 3, field);
        const float h = RawNumber(L, 4, field);
        // The script gives x, y, width and height, the result holds two corners: {10, 20, 30, 40}
        // becomes 10, 20 to 40, 60. Starting from a new rectangle keeps anything of the default
        // out of it.
        result = hgeBoundingRect();
        result.x1 = x;
        result.y1 = y;
        result.x2 = x + w;
        result.y2 = y + h;
    }
    lua_pop(L, 1);
    return result;
}

float lua_get_field_float(lua_State* L, const char* field, float def) {
    lua_read_field(L, -1, field);
    const float result = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : def;
    lua_pop(L, 1);
    return result;
}

float lua_get_field_time(lua_State* L, const char* field, float def, float longest, const std::string& owner) {
    lua_read_field(L, -1, field);
    if (!lua_isnumber(L, -1)) {
        lua_pop(L, 1);
        return def;
    }
    // Kept as a double so that the limits are checked on the script's own value, before it is
    // narrowed to float.
    const double value = lua_tonumber(L, -1);
    const std::string text = lua_value_text(L, -1);
    // Popped before the range check, so that the failure below leaves the stack as it was; the
    // text for its message is already copied.
    lua_pop(L, 1);
    // Written so that NaN fails too.
    if (!(value >= 0.0 && value <= longest)) {
        char limit[32];
        std::snprintf(limit, sizeof(limit), "%g", static_cast<double>(longest));
        CRUSH(std::string("'") + field + "' must be a finite time from 0 to " + limit + ", not " + text + ", in " +
              owner);
    }
    return static_cast<float>(value);
}

// Reads through float, the default too, so whole numbers are exact only up to 16777216; a fraction
// is cut toward zero, 2.9 giving 2.
int lua_get_field_int(lua_State* L, const char* field, int def) {
    return TruncToInt(lua_get_field_float(L, field, static_cast<float>(def)));
}

std::string lua_get_field_string(lua_State* L, const char* field, const std::string& def) {
    lua_read_field(L, -1, field);
    std::string result;
    // The return value decides on the default, not whether the text came out empty.
    if (!lua_value_text(L, -1, result)) result = def;
    lua_pop(L, 1);
    return result;
}

bool lua_get_field_bool(lua_State* L, const char* field, bool def) {
    lua_read_field(L, -1, field);
    // An explicit false is kept even when the default is true. Other values follow Lua truth, so 0
    // and "" count as true.
    const bool result = lua_isnil(L, -1) ? def : lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return result;
}

hgeFloatColor lua_get_field_color(lua_State* L, const char* field, DWORD def) {
    lua_read_field(L, -1, field);
    std::string text;
    // A colour given as a number is read as text too, not through lua_get_field_float: a float
    // keeps 24 significant bits and would turn 0xFF000001 into 0xFF000000.
    const bool present = lua_value_text(L, -1, text);
    lua_pop(L, 1);
    return hgeFloatColor(present ? static_cast<DWORD>(StrToIntAuto(text)) : def);
}

// m_outer takes the old description before the body replaces it. Owners must end in the reverse
// order of their making, or a stale description comes back.
FieldOwner::FieldOwner(const std::string& description) : m_outer(g_fieldOwner) { g_fieldOwner = description; }

FieldOwner::~FieldOwner() { g_fieldOwner = m_outer; }

std::string lua_field_owner() { return g_fieldOwner; }

std::string lua_field_context(lua_State* L, const char* field) {
    lua_read_field(L, -1, field);
    // Described before the pop, while the value is still on the stack.
    const std::string value = lua_value_description(L, -1);
    lua_pop(L, 1);
    return Context(std::string(field) + " is " + value);
}

std::string lua_owner_context() { return g_fieldOwner.empty() ? std::string() : " (" + g_fieldOwner + ")"; }

std::string lua_get_stack() {
    lua_State* L = g_luaState;
    std::string text;
    // Without a Lua state the answer is the same as for an empty stack.
    if (L == nullptr) return text;
    // Goes from the top down to index 1: a number pushed first and a table after it give "TABLE
    // NUMBER ". Game::Init compares the result with "" to check that nothing was left behind.
    for (int index = lua_gettop(L); index >= 1; --index) {
        switch (lua_type(L, index)) {
            case LUA_TNONE: text += "NONE "; break;
            case LUA_TNIL: text += "NIL "; break;
            case LUA_TBOOLEAN: text += "BOOL "; break;
            case LUA_TLIGHTUSERDATA: text += "LIGHTUSERDATA "; break;
            case LUA_TNUMBER: text += "NUMBER "; break;
            case LUA_TSTRING: text += "STRING "; break;
            case LUA_TTABLE: text += "TABLE "; break;
            case LUA_TFUNCTION: text += "FUNCTION "; break;
            // Full userdata and threads come here and add nothing to the text.
            default: break;
        }
    }
    return text;
}
