// The bridge to the game's one Lua state: start and close, the panic
// handler, calls of script functions by name, script event listeners and
// the table-field readers. How Lua errors and the game's exceptions meet is
// in guard.h.
#pragma once

#include "engine/hge.h"
#include "event_system.h"
#include "helpers/hgecolor.h"
#include "helpers/hgerect.h"
#include "helpers/hgevector.h"
#include "lua_support/guard.h"
#include "object.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class LuaEventListener;
class hgeGUIObject;
class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;

extern lua_State* g_luaState;
// The scheduled script function being run, "" when none runs.
extern std::string g_runningScheduledCallback;
// The script listeners made by the script interface; the list owns them.
extern std::list<std::shared_ptr<LuaEventListener>> g_luaEventListeners;

// Creates the state, registers the table "hge", runs the user-data script
// and creates the schedule manager.
void lua_init();
void lua_shutdown();
// Lua's last resort for an error outside any protected call: throws.
int lua_panic(lua_State* L);

// Calls the global script function `name`. The signature lists one letter per
// argument, then optionally ">" and one letter per result: "d" double, "i"
// int, "s" zero-terminated string. Arguments follow as values, then results
// as pointers (double*, int*, const char**). Results stay on the stack for
// the caller to read and pop. A script error ends the process.
void lua_call_function(const char* name, const char* signature, ...);
// Writes the message to standard error and the log, closes the state and
// ends the process with exit code 1.
[[noreturn]] void lua_fatal_error(lua_State* L, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "hge." + name for every script-interface function whose full name contains
// the text, in table order.
std::vector<std::string> lua_api_names_containing(const std::string& text);

// The control of the current screen that the string id names, null when
// there is none; `screenId` receives the screen's id for the failure text.
hgeGUIObject* lua_find_control(const std::string& id, std::string& screenId);
// Raises "can't find control with id:'<id>'. on screen: '<screen id>'.".
[[noreturn]] void lua_control_not_found(const std::string& id, const std::string& screenId);

// The control of the current screen that the string id names, as class T;
// never null: a missing control or one of another class raises the failure
// above.
template <class T>
T* get_control_by_id(const std::string& id) {
    std::string screenId;
    T* control = dynamic_cast<T*>(lua_find_control(id, screenId));
    if (control == nullptr) lua_control_not_found(id, screenId);
    return control;
}

void SetCloseWindow(bool close);
std::string HGE_GetStateString(HGE* hge, hgeStringState state);
bool HGE_GetStateBool(HGE* hge, hgeBoolState state);

class LuaEventListener : public Object, public IEventListener {
public:
    LuaEventListener(const std::string& luaCallback, const std::string& eventName);

    // Calls the callback with the event's name and text.
    void OnEvent(Event* event) override;
    const std::string& GetLuaCallback() const { return m_luaCallback; }
    const std::string& GetEventName() const { return m_eventName; }

private:
    std::string m_luaCallback;
    std::string m_eventName;
};

// Readers of one field of the table on the stack top; each leaves the stack
// as it found it and gives the default for a missing field. The field is
// read with lua_read_field, so a failing metamethod leaves the stack as well.
hgeVector lua_get_field_vector(lua_State* L, const char* field, const hgeVector& def);
hgeBoundingRect lua_get_field_rect(lua_State* L, const char* field, const hgeBoundingRect& def);
float lua_get_field_float(lua_State* L, const char* field, float def);
int lua_get_field_int(lua_State* L, const char* field, int def);
std::string lua_get_field_string(lua_State* L, const char* field, const std::string& def);
bool lua_get_field_bool(lua_State* L, const char* field, bool def);
hgeFloatColor lua_get_field_color(lua_State* L, const char* field, DWORD def);
// Resources by name from the resource manager: the empty name gives none
// (null or 0); a missing field, a value that is not a name, or a name while
// there is no resource manager yet give the default.
hgeSprite* lua_get_field_sprite(lua_State* L, const char* field);
HEFFECT lua_get_field_effect(lua_State* L, const char* field, HEFFECT def);
hgeAnimation* lua_get_field_animation(lua_State* L, const char* field);
hgeFont* lua_get_field_font(lua_State* L, const char* field);
hgeParticleSystem* lua_get_field_particles(lua_State* L, const char* field, hgeParticleSystem* def);
// The types of the game state's stack values, top first; "" when empty.
std::string lua_get_stack();
