#include "event_system.h"

#include "crush.h"

void EventDispatcher::AddListener(const std::string& name, IEventListener* listener) {
    CRUSH_ASSERT(listener != NULL, "Null pointer listener.");
    // A multimap inserts after every equal key, so registrations keep their order.
    m_listeners.emplace(name, Registration{listener, m_nextSerial++});
}

void EventDispatcher::RemoveListener(const std::string& name, IEventListener* listener) {
    CRUSH_ASSERT(listener != NULL, "Null pointer listener.");
    auto range = m_listeners.equal_range(name);
    for (auto it = range.first; it != range.second;) {
        if (it->second.listener == listener) {
            it = m_listeners.erase(it);
        } else {
            ++it;
        }
    }
}

bool EventDispatcher::IsRegistered(const std::string& name, unsigned long serial) const {
    auto range = m_listeners.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.serial == serial) return true;
    }
    return false;
}

void EventDispatcher::DispatchEvent(Event* event) {
    CRUSH_ASSERT(event != NULL, "Null pointer listener.");
    // The registrations are taken once; a listener may change them while it
    // runs, so each one is checked again before it is called.
    std::vector<Registration> snapshot;
    auto range = m_listeners.equal_range(event->GetName());
    for (auto it = range.first; it != range.second; ++it) snapshot.push_back(it->second);
    const bool single = snapshot.size() == 1;
    for (const Registration& registration : snapshot) {
        if (!single && !IsRegistered(event->GetName(), registration.serial)) continue;
        registration.listener->OnEvent(event);
    }
}
