// Timed calls of global script functions with parameters: scheduled by the
// scripts, counted down by the current screen's update.
#pragma once

#include "object.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

struct ScheduledEvent {
    using Param = std::variant<int, std::string, bool, float>;

    ScheduledEvent(float time, const std::string& function) : timeLeft(time), callback(function) {}

    int id = 0;
    float timeLeft;        // seconds
    std::string callback;  // global script function
    std::vector<Param> params;
};

class ScheduleEventManager : public Object {
public:
    ScheduleEventManager() : Object("ScheduleEventManager") {}

    // Stores a copy under the next id and returns the id.
    int Add(const ScheduledEvent& event);
    void Cancel(int id);
    void CancelAll();
    // Counts every event down; those due fire in id order, once each.
    void Update(float dt);
    void Fire(const ScheduledEvent& event);

    std::size_t Count() const { return m_events.size(); }

private:
    std::map<int, ScheduledEvent> m_events;
};

extern ScheduleEventManager* g_scheduleManager;
