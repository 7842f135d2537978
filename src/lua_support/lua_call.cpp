/*
 * Calls global script functions from C++ with arguments and results described by a signature
 * string. One pass over the signature pushes the arguments, a second collects the result pointers,
 * and after the protected call the results are checked and stored through those pointers. Script
 * errors and wrong result types end the process through lua_fatal_error, while a missing function
 * or a full stack throws.
 */
#include "lua_support/lua_call.h"

#include "common/common.h"
#include "crush.h"
#include "engine/hge_util.h"
#include "helpers/values/trunc_int.h"
#include "lua_support/global_function.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

void lua_fatal_error(lua_State* L, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Formatted before the state is closed, since an argument may point to text that Lua owns.
    const std::string text = engine::FormatLine(format, args);
    va_end(args);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    if (g_hge != nullptr) g_hge->System_Log("%s", text.c_str());
    if (L != nullptr) lua_close(L);
    // Cleared so that a later lua_shutdown, for example during exit, does not close the state
    // again.
    if (L == g_luaState) g_luaState = nullptr;
    std::exit(1);
}

namespace {

// A result slot of a signature call: its letter and where it goes.
struct ResultSlot {
    // Can be an unknown letter only in the last slot, whose target is then null.
    char letter;
    void* target;
};

}  // namespace

void lua_call_function(const char* name, const char* signature, ...) {
    lua_State* L = g_luaState;
    CRUSH_ASSERT(L != NULL, "Lua is not started.");
    // Done before va_start, so a throw leaves no argument list open.
    LUA_PUSH_GLOBAL_FUNCTION(L, name, std::string("Can't find Lua function:'") + name + "'.");

    va_list args;
    va_start(args, signature);
    const char* letter = signature;
    int argumentCount = 0;
    for (; *letter != '\0' && *letter != '>'; ++letter, ++argumentCount) {
        switch (*letter) {
            case 'd': lua_pushnumber(L, va_arg(args, double)); break;
            case 'i': lua_pushnumber(L, va_arg(args, int)); break;
            case 's': lua_pushstring(L, va_arg(args, const char*)); break;
            default: va_end(args); lua_fatal_error(L, "invalid option (%c)", *letter);
        }
        if (!lua_checkstack(L, 1)) {
            // What Lua's own check raises outside a protected call, reported
            // as the panic handler would; the stack is left as it was found.
            va_end(args);
            // The count excludes the argument just pushed, and the function lies below them:
            // failing at the third argument, the count is 2 and 4 values go.
            lua_pop(L, argumentCount + 2);
            throw crush_exception(__FILE__, __LINE__, lua_panic_text("stack overflow (too many arguments)"));
        }
    }
    if (*letter == '>') ++letter;
    // For "ds>i" this is 1; without ">" it is 0.
    const int resultCount = static_cast<int>(std::strlen(letter));
    // The result pointers are taken now, up to the first letter that has none.
    std::vector<ResultSlot> results;
    for (const char* r = letter; *r != '\0'; ++r) {
        if (*r != 'd' && *r != 'i' && *r != 's') {
            results.push_back({*r, nullptr});
            break;
        }
        results.push_back({*r, va_arg(args, void*)});
    }
    va_end(args);

    // Lua fills missing results with nil and drops extra ones, so exactly resultCount values
    // follow. A kept game exception is thrown on from here instead.
    if (lua_protected_call(L, argumentCount, resultCount) != 0) {
        const std::string error = lua_error_text(L, -1);
        lua_fatal_error(L, "error running function `%s': %s", name, error.c_str());
    }

    // With two results the first is at -2 and the last at -1.
    int index = -resultCount;
    int number = 1;
    // What a result of the wrong type was, after the fixed words.
    const auto wrong = [&](const char* wanted) {
        const std::string what = lua_value_description(L, index);
        lua_fatal_error(L, "wrong result type (result %d of '%s' is %s, not %s)", number, name, what.c_str(), wanted);
    };
    for (const ResultSlot& slot : results) {
        switch (slot.letter) {
            case 'd':
                // A string that converts to a number, such as "12", passes too.
                if (!lua_isnumber(L, index)) wrong("a number");
                *static_cast<double*>(slot.target) = lua_tonumber(L, index);
                break;
            case 'i':
                if (!lua_isnumber(L, index)) wrong("a number");
                *static_cast<int*>(slot.target) = TruncToInt(lua_tonumber(L, index));
                break;
            case 's':
                // Numbers pass as well; lua_tostring turns them into strings in place. The pointer
                // holds while the value stays on the stack.
                if (!lua_isstring(L, index)) wrong("a text");
                *static_cast<const char**>(slot.target) = lua_tostring(L, index);
                break;
            default: lua_fatal_error(L, "invalid option (%c)", slot.letter);
        }
        ++index;
        ++number;
    }
}

