#include "lua_support/guard.h"

#include "crush.h"
#include "lua_support/run_bound.h"
#include "lua_support/text.h"

#include <exception>

namespace {

// The exception that the guard turned into a Lua error, with the error text
// it raised, until a protected call takes it back.
struct KeptException {
    std::exception_ptr exception;
    std::string text;
};
KeptException g_kept;

// How many guarded functions are running: above 0, a Lua error has a
// protected call of the game or of a script to go to.
int g_guardDepth = 0;

struct GuardDepth {
    GuardDepth() { ++g_guardDepth; }
    ~GuardDepth() { --g_guardDepth; }
    GuardDepth(const GuardDepth&) = delete;
    GuardDepth& operator=(const GuardDepth&) = delete;
};

std::string ExceptionText(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error.";
    }
}

// Reads t[key] for lua_read_field: the table is argument 1, the key a light
// user data pointing at its text.
int ReadFieldStep(lua_State* L) {
    lua_getfield(L, 1, static_cast<const char*>(lua_touserdata(L, 2)));
    return 1;
}

// The registry key of the state's ReadFieldStep function, made once.
char g_readFieldStepKey;

void PushReadFieldStep(lua_State* L) {
    lua_pushlightuserdata(L, &g_readFieldStepKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushcfunction(L, ReadFieldStep);
        lua_pushlightuserdata(L, &g_readFieldStepKey);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
}

}  // namespace

bool lua_in_guarded_call() { return g_guardDepth > 0; }

std::string lua_panic_text(const std::string& error) {
    std::string text = "lua panic function: " + error;
    if (!g_runningScheduledCallback.empty()) {
        text += ". in schedule event manager with callback = " + g_runningScheduledCallback;
    }
    return text;
}

int lua_call_guarded(lua_State* L, lua_CFunction function) {
    {
        GuardDepth depth;
        try {
            return function(L);
        } catch (void*) {
            // Lua's own error, a pointer to its jump record: the protected
            // call that waits for it takes it.
            throw;
        } catch (...) {
            g_kept.exception = std::current_exception();
        }
    }
    g_kept.text = ExceptionText(g_kept.exception);
    lua_pushlstring(L, g_kept.text.data(), g_kept.text.size());
    return lua_error(L);
}

int lua_protected_call(lua_State* L, int nargs, int nresults) {
    // An exception still kept here was raised into a script that caught the
    // error itself; it belongs to no call any more.
    g_kept.exception = nullptr;
    int status = 0;
    {
        const ScriptEntry entry;
        status = lua_pcall(L, nargs, nresults, 0);
    }
    if (status != 0 && g_kept.exception) {
        std::exception_ptr kept = g_kept.exception;
        g_kept.exception = nullptr;
        // A script may have caught the guarded error itself and failed later
        // with another one; only the very error raised for it brings it back.
        if (lua_type(L, -1) == LUA_TSTRING && lua_value_text(L, -1) == g_kept.text) {
            lua_pop(L, 1);
            std::rethrow_exception(kept);
        }
    }
    return status;
}

void lua_call_direct(lua_State* L, int nargs, int nresults) {
    if (lua_protected_call(L, nargs, nresults) != 0) {
        const std::string text = lua_panic_text(lua_error_text(L, -1));
        lua_pop(L, 1);
        throw crush_exception(__FILE__, __LINE__, text);
    }
}

void lua_read_field(lua_State* L, int index, const char* key) {
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    if (!lua_checkstack(L, 3)) throw crush_exception(__FILE__, __LINE__, lua_panic_text("stack overflow"));
    PushReadFieldStep(L);
    lua_pushvalue(L, index);
    lua_pushlightuserdata(L, const_cast<char*>(key));
    if (lua_protected_call(L, 2, 1) == 0) return;
    if (g_guardDepth > 0) lua_error(L);
    const std::string text = lua_panic_text(lua_error_text(L, -1));
    lua_pop(L, 1);
    throw crush_exception(__FILE__, __LINE__, text);
}
