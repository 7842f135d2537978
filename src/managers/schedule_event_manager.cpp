#include "managers/schedule_event_manager.h"

#include "crush.h"
#include "lua_support/global_function.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "process_state.h"


namespace {

// Names the running callback for the failure report while it runs.
class RunningCallback {
public:
    explicit RunningCallback(const std::string& name) { g_runningScheduledCallback = name; }
    ~RunningCallback() { g_runningScheduledCallback.clear(); }
    RunningCallback(const RunningCallback&) = delete;
    RunningCallback& operator=(const RunningCallback&) = delete;
};

}  // namespace

int ScheduleEventManager::Add(const ScheduledEvent& event) {
    // One counter numbers the calls of every manager, so no id names two
    // calls; the process-state reset starts it again once no manager is left.
    const int id = g_nextScheduledId++;
    auto stored = m_events.emplace(id, event).first;
    stored->second.id = id;
    return id;
}

void ScheduleEventManager::Cancel(int id) { m_events.erase(id); }

void ScheduleEventManager::CancelAll() { m_events.clear(); }

void ScheduleEventManager::Update(float dt) {
    std::vector<int> due;
    for (auto& entry : m_events) {
        entry.second.timeLeft -= dt;
        if (entry.second.timeLeft <= 0.0f) due.push_back(entry.first);
    }
    for (int id : due) {
        auto found = m_events.find(id);
        if (found == m_events.end()) continue;  // cancelled by an earlier callback
        // A copy: the callback may cancel its own event.
        const ScheduledEvent event = found->second;
        Fire(event);
        m_events.erase(id);
    }
}

void ScheduleEventManager::Fire(const ScheduledEvent& event) {
    lua_State* L = g_luaState;
    LUA_PUSH_GLOBAL_FUNCTION(L, event.callback, "can't find global function by name:" + event.callback);
    if (!lua_checkstack(L, static_cast<int>(event.params.size()) + 1)) {
        lua_pop(L, 1);
        CRUSH("too many params for hge.schedule event function " + event.callback);
    }
    for (const ScheduledEvent::Param& param : event.params) {
        if (const int* i = std::get_if<int>(&param)) {
            lua_pushinteger(L, *i);
        } else if (const std::string* s = std::get_if<std::string>(&param)) {
            lua_pushlstring(L, s->data(), s->size());
        } else if (const bool* b = std::get_if<bool>(&param)) {
            lua_pushboolean(L, *b);
        } else {
            lua_pushnumber(L, std::get<float>(param));
        }
    }
    RunningCallback running(event.callback);
    lua_call_direct(L, static_cast<int>(event.params.size()), 0);
}
