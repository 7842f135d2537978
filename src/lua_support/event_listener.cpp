/*
 * Forwards game events to the script function named at construction, which must not be empty;
 * OnEvent passes on whatever event it gets, without comparing m_eventName.
 */
#include "lua_support/event_listener.h"

#include "crush.h"
#include "lua_support/lua_call.h"


LuaEventListener::LuaEventListener(const std::string& luaCallback, const std::string& eventName)
    : Object("Lua listener: " + luaCallback), m_luaCallback(luaCallback), m_eventName(eventName) {
    CRUSH_ASSERT(m_luaCallback.size() > 0, "empty lua callback.");
}

void LuaEventListener::OnEvent(Event* event) {
    lua_call_function(m_luaCallback.c_str(), "ss", event->GetName().c_str(), event->GetText().c_str());
}
