// The script listeners of game events: each calls a global script function.
#pragma once

#include "event_system.h"
#include "object.h"

#include <list>
#include <memory>
#include <string>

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

// The script listeners made by the script interface; the list owns them.
extern std::list<std::shared_ptr<LuaEventListener>> g_luaEventListeners;
