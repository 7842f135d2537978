/*
 * Holds the shared Lua state and carries calls between the game and its scripts. lua_init has to
 * come first: it creates the state, registers the "hge" table and runs the user-data script, and
 * lua_call_function then works on that same state until lua_shutdown closes it. Events reach
 * scripts through LuaEventListener, which forwards each one as a call by function name. The
 * remaining helpers find controls on the current screen, search the function names and wrap engine
 * state queries.
 */
#include "lua_support/lua_support.h"

#include "common/common.h"
#include "common/game_settings.h"
#include "debug.h"
#include "engine/system/log_file.h"
#include "helpers/hgegui.h"
#include "helpers/trunc_int.h"
#include "iscreen.h"
#include "lua_support/hge_table.h"
#include "managers/schedule_event_manager.h"
#include "screen_registry.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Null means that Lua is not running; lua_init and lua_call_function both test for it.
lua_State* g_luaState = nullptr;
// lua_panic_text adds this name to its message when it is not empty.
std::string g_runningScheduledCallback;
// The list shares ownership, so a listener stays alive at least as long as it is in here.
std::list<std::shared_ptr<LuaEventListener>> g_luaEventListeners;

namespace {

const char* const kUserDataScript = "assets/data/scripts/system/g_user_data.lua";

}  // namespace

// Leaves by throwing, because Lua 5.1 ends the process when a panic handler returns.
int lua_panic(lua_State* L) { throw crush_exception(__FILE__, __LINE__, lua_panic_text(lua_value_text(L, -1))); }

void lua_init() {
    if (g_luaState != nullptr) CRUSH("second initialize of Lua.");
    lua_State* L = luaL_newstate();
    CRUSH_ASSERT(L != NULL, "can't create Lua state.");
    // Set before the script runs, so native functions that the script calls can already use the
    // global state. It stays set if the script fails, and another lua_init is then refused until
    // lua_shutdown.
    g_luaState = L;
    luaL_openlibs(L);
    lua_atpanic(L, lua_panic);
    // Must precede the user-data script, which could not find the "hge" functions otherwise.
    hge_register(L);

    // The script runs only if it loaded. Either failure leaves one error value on top of the
    // stack, so both share the handling below.
    if (luaL_loadfile(L, kUserDataScript) != 0 || lua_protected_call(L, 0, LUA_MULTRET) != 0) {
        // Copied before the pop, after which Lua may free the string.
        const std::string error = lua_value_text(L, -1);
        lua_pop(L, 1);
        CRUSH(std::string("can't find file: '") + kUserDataScript + "'.\n lua error: " + error);
    }
    // A manager that already exists is kept.
    if (g_scheduleManager == nullptr) g_scheduleManager = new ScheduleEventManager();
}

void lua_shutdown() {
    if (g_luaState != nullptr) lua_close(g_luaState);
    g_luaState = nullptr;
}

void lua_fatal_error(lua_State* L, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The text becomes a copy of its own here, independent of the state that is closed further
    // down.
    const std::string text = engine::FormatLine(format, args);
    va_end(args);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    if (g_hge != nullptr) g_hge->System_Log("%s", text.c_str());
    if (L != nullptr) lua_close(L);
    // Only the address is compared, so this works after the close; a different state leaves the
    // global one in place.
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
    lua_read_field(L, LUA_GLOBALSINDEX, name);
    // Anything else under that name, nil included, is popped so that the stack is as before when
    // the failure is raised.
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        CRUSH(std::string("Can't find Lua function:'") + name + "'.");
    }

    va_list args;
    va_start(args, signature);
    const char* letter = signature;
    int argumentCount = 0;
    // Stops at ">" or at the end. For "si>d" it pushes a string and a number and leaves the count
    // at 2.
    for (; *letter != '\0' && *letter != '>'; ++letter, ++argumentCount) {
        switch (*letter) {
            case 'd': lua_pushnumber(L, va_arg(args, double)); break;
            case 'i': lua_pushnumber(L, va_arg(args, int)); break;
            case 's': lua_pushstring(L, va_arg(args, const char*)); break;
            default: va_end(args); lua_fatal_error(L, "invalid option (%c)", *letter);
        }
        // Makes room for the next push, one slot at a time.
        if (!lua_checkstack(L, 1)) {
            // What Lua's own check raises outside a protected call, reported
            // as the panic handler would; the stack is left as it was found.
            va_end(args);
            // Removes the function, the arguments counted so far and the one just pushed, which
            // the loop header has not counted yet.
            lua_pop(L, argumentCount + 2);
            throw crush_exception(__FILE__, __LINE__, lua_panic_text("stack overflow (too many arguments)"));
        }
    }
    if (*letter == '>') ++letter;
    const int resultCount = static_cast<int>(std::strlen(letter));
    // The result pointers are taken now, up to the first letter that has none.
    std::vector<ResultSlot> results;
    // The pointers have to be read in signature order. After an unknown letter the type of the
    // next argument is unknown, so reading stops there.
    for (const char* r = letter; *r != '\0'; ++r) {
        if (*r != 'd' && *r != 'i' && *r != 's') {
            results.push_back({*r, nullptr});
            break;
        }
        results.push_back({*r, va_arg(args, void*)});
    }
    va_end(args);

    // Consumes the function and its arguments, leaving only the results or one error value.
    if (lua_protected_call(L, argumentCount, resultCount) != 0) {
        const std::string error = lua_value_text(L, -1);
        lua_fatal_error(L, "error running function `%s': %s", name, error.c_str());
    }

    // Counted from the top, so values that lay on the stack before the call do not matter.
    int index = -resultCount;
    for (const ResultSlot& slot : results) {
        switch (slot.letter) {
            case 'd':
                if (!lua_isnumber(L, index)) lua_fatal_error(L, "wrong result type");
                *static_cast<double*>(slot.target) = lua_tonumber(L, index);
                break;
            case 'i':
                if (!lua_isnumber(L, index)) lua_fatal_error(L, "wrong result type");
                *static_cast<int*>(slot.target) = TruncToInt(lua_tonumber(L, index));
                break;
            case 's':
                if (!lua_isstring(L, index)) lua_fatal_error(L, "wrong result type");
                *static_cast<const char**>(slot.target) = lua_tostring(L, index);
                break;
            // Reached only after the results in front of the unknown letter have been stored.
            default: lua_fatal_error(L, "invalid option (%c)", slot.letter);
        }
        ++index;
    }
}

std::vector<std::string> lua_api_names_containing(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& entry : hge_function_names()) {
        std::string name = "hge." + entry;
        // An empty text matches every name; "cursor_" matches only names that contain it, such as
        // "hge.cursor_add".
        if (name.find(text) != std::string::npos) names.push_back(name);
    }
    return names;
}

// Null means no screen, no GUI or no such control. The screen id is handed back in every case,
// empty without a screen, so the caller can pass it to lua_control_not_found.
hgeGUIObject* lua_find_control(const std::string& id, std::string& screenId) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    if (!screen) {
        screenId.clear();
        return nullptr;
    }
    screenId = screen->GetId();
    hgeGUIContainer* gui = screen->GetGui();
    // The script's id goes through the screen's GetControlId first, and the GUI is searched for
    // the result.
    return gui ? gui->FindControl(screen->GetControlId(id)) : nullptr;
}

void lua_control_not_found(const std::string& id, const std::string& screenId) {
    CRUSH("can't find control with id:'" + id + "'. on screen: '" + screenId + "'.");
}

// Only records the request in the flag.
void SetCloseWindow(bool close) { g_closeWindow = close; }

std::string HGE_GetStateString(HGE* hge, hgeStringState state) {
    const char* value = hge->System_GetState(state);
    // A std::string must not be built from a null pointer, so null becomes the empty text.
    return value ? value : "";
}

bool HGE_GetStateBool(HGE* hge, hgeBoolState state) { return hge->System_GetState(state); }

LuaEventListener::LuaEventListener(const std::string& luaCallback, const std::string& eventName)
    : Object("Lua listener: " + luaCallback), m_luaCallback(luaCallback), m_eventName(eventName) {
    // An empty name could never be looked up as a function, so it is refused here rather than at
    // the first event.
    CRUSH_ASSERT(m_luaCallback.size() > 0, "empty lua callback.");
}

void LuaEventListener::OnEvent(Event* event) {
    // "ss" passes two strings and expects no result. The temporaries behind c_str() live until the
    // whole call has returned, so the pointers hold while the arguments are pushed. A script error
    // in the callback ends the process.
    lua_call_function(m_luaCallback.c_str(), "ss", event->GetName().c_str(), event->GetText().c_str());
}
