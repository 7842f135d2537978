#include "lua_support/lua_support.h"

#include "agame_window.h"
#include "common/common.h"
#include "debug.h"
#include "helpers/hgegui.h"
#include "iscreen.h"
#include "managers/schedule_event_manager.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

lua_State* g_luaState = nullptr;
std::string g_runningScheduledCallback;
std::list<std::shared_ptr<LuaEventListener>> g_luaEventListeners;

namespace {

const char* const kUserDataScript = "assets/data/scripts/system/g_user_data.lua";

// The script interface, in table order; every entry goes through lua_guarded.
const luaL_Reg kHgeFunctions[] = {
    {nullptr, nullptr},
};

// The exception that lua_call_guarded turned into a Lua error, with the
// error text it raised, until a protected call takes it back.
struct KeptException {
    std::exception_ptr exception;
    std::string text;
};
KeptException g_kept;

// The text of a stack value, "" when it has none.
std::string ValueText(lua_State* L, int index) {
    if (!lua_isstring(L, index)) return std::string();
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
}

std::string PanicText(lua_State* L) {
    std::string text = "lua panic function: " + ValueText(L, -1);
    if (!g_runningScheduledCallback.empty()) {
        text += ". in schedule event manager with callback = " + g_runningScheduledCallback;
    }
    return text;
}

}  // namespace

int lua_call_guarded(lua_State* L, lua_CFunction function) {
    try {
        return function(L);
    } catch (const std::exception& e) {
        g_kept.exception = std::current_exception();
        g_kept.text = e.what();
    } catch (...) {
        g_kept.exception = std::current_exception();
        g_kept.text = "unknown error.";
    }
    // Raised outside the handler: Lua leaves by longjmp, which must not skip
    // the end of a catch block.
    lua_pushlstring(L, g_kept.text.data(), g_kept.text.size());
    return lua_error(L);
}

int lua_protected_call(lua_State* L, int nargs, int nresults) {
    // An exception still kept here was raised into a script that caught the
    // error itself; it belongs to no call any more.
    g_kept.exception = nullptr;
    const int status = lua_pcall(L, nargs, nresults, 0);
    if (status != 0 && g_kept.exception) {
        std::exception_ptr kept = g_kept.exception;
        g_kept.exception = nullptr;
        // A script may have caught the guarded error itself and failed later
        // with another one; only the very error raised for it brings it back.
        if (lua_type(L, -1) == LUA_TSTRING && ValueText(L, -1) == g_kept.text) {
            lua_pop(L, 1);
            std::rethrow_exception(kept);
        }
    }
    return status;
}

void lua_call_direct(lua_State* L, int nargs, int nresults) {
    if (lua_protected_call(L, nargs, nresults) != 0) {
        const std::string text = PanicText(L);
        lua_pop(L, 1);
        throw crush_exception(__FILE__, __LINE__, text);
    }
}

int lua_panic(lua_State* L) { throw crush_exception(__FILE__, __LINE__, PanicText(L)); }

void lua_init() {
    if (g_luaState != nullptr) CRUSH("second initialize of Lua.");
    lua_State* L = luaL_newstate();
    CRUSH_ASSERT(L != NULL, "can't create Lua state.");
    g_luaState = L;
    luaL_openlibs(L);
    lua_atpanic(L, lua_panic);
    luaL_register(L, "hge", kHgeFunctions);
    lua_pop(L, 1);

    if (luaL_loadfile(L, kUserDataScript) != 0 || lua_protected_call(L, 0, LUA_MULTRET) != 0) {
        const std::string error = ValueText(L, -1);
        lua_pop(L, 1);
        CRUSH(std::string("can't find file: '") + kUserDataScript + "'.\n lua error: " + error);
    }
    if (g_scheduleManager == nullptr) g_scheduleManager = new ScheduleEventManager();
}

void lua_shutdown() {
    if (g_luaState != nullptr) lua_close(g_luaState);
    g_luaState = nullptr;
}

void lua_fatal_error(lua_State* L, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    std::fputs(text.data(), stderr);
    std::fflush(stderr);
    if (g_hge != nullptr) g_hge->System_Log("%s", text.data());
    if (L != nullptr) lua_close(L);
    if (L == g_luaState) g_luaState = nullptr;
    std::exit(1);
}

namespace {

// A result slot of a signature call: its letter and where it goes.
struct ResultSlot {
    char letter;
    void* target;
};

}  // namespace

void lua_call_function(const char* name, const char* signature, ...) {
    lua_State* L = g_luaState;
    CRUSH_ASSERT(L != NULL, "Lua is not started.");
    lua_getglobal(L, name);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        CRUSH(std::string("Can't find Lua function:'") + name + "'.");
    }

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
            lua_pop(L, argumentCount + 2);
            lua_pushstring(L, "stack overflow (too many arguments)");
            const std::string text = PanicText(L);
            lua_pop(L, 1);
            throw crush_exception(__FILE__, __LINE__, text);
        }
    }
    if (*letter == '>') ++letter;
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

    if (lua_protected_call(L, argumentCount, resultCount) != 0) {
        const std::string error = ValueText(L, -1);
        lua_fatal_error(L, "error running function `%s': %s", name, error.c_str());
    }

    int index = -resultCount;
    for (const ResultSlot& slot : results) {
        switch (slot.letter) {
            case 'd':
                if (!lua_isnumber(L, index)) lua_fatal_error(L, "wrong result type");
                *static_cast<double*>(slot.target) = lua_tonumber(L, index);
                break;
            case 'i':
                if (!lua_isnumber(L, index)) lua_fatal_error(L, "wrong result type");
                *static_cast<int*>(slot.target) = TruncateToInt(lua_tonumber(L, index));
                break;
            case 's':
                if (!lua_isstring(L, index)) lua_fatal_error(L, "wrong result type");
                *static_cast<const char**>(slot.target) = lua_tostring(L, index);
                break;
            default: lua_fatal_error(L, "invalid option (%c)", slot.letter);
        }
        ++index;
    }
}

std::vector<std::string> lua_api_names_containing(const std::string& text) {
    std::vector<std::string> names;
    for (const luaL_Reg* entry = kHgeFunctions; entry->name != nullptr; ++entry) {
        std::string name = std::string("hge.") + entry->name;
        if (name.find(text) != std::string::npos) names.push_back(name);
    }
    return names;
}

hgeGUIObject* lua_find_control(const std::string& id, std::string& screenId) {
    const std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
    if (!screen) {
        screenId.clear();
        return nullptr;
    }
    screenId = screen->GetId();
    hgeGUIContainer* gui = screen->GetGui();
    return gui ? gui->FindControl(screen->GetControlId(id)) : nullptr;
}

void lua_control_not_found(const std::string& id, const std::string& screenId) {
    CRUSH("can't find control with id:'" + id + "'. on screen: '" + screenId + "'.");
}

void SetCloseWindow(bool close) { g_closeWindow = close; }

std::string HGE_GetStateString(HGE* hge, hgeStringState state) {
    const char* value = hge->System_GetState(state);
    return value ? value : "";
}

bool HGE_GetStateBool(HGE* hge, hgeBoolState state) { return hge->System_GetState(state); }

LuaEventListener::LuaEventListener(const std::string& luaCallback, const std::string& eventName)
    : Object("Lua listener: " + luaCallback), m_luaCallback(luaCallback), m_eventName(eventName) {
    CRUSH_ASSERT(m_luaCallback.size() > 0, "empty lua callback.");
}

void LuaEventListener::OnEvent(Event* event) {
    lua_call_function(m_luaCallback.c_str(), "ss", event->GetName().c_str(), event->GetText().c_str());
}
