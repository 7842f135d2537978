// Named events and the dispatcher that delivers them to the listeners
// registered for each name, in registration order.
#pragma once

#include <map>
#include <string>
#include <vector>

class Entity;

class Event {
public:
    Event(const std::string& name, const std::string& text, Entity* sender = nullptr)
        : m_name(name), m_text(text), m_sender(sender) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    const std::string& GetName() const { return m_name; }
    const std::string& GetText() const { return m_text; }
    Entity* GetSender() const { return m_sender; }

private:
    std::string m_name;
    std::string m_text;
    Entity* m_sender;
};

class IEventListener {
public:
    virtual void OnEvent(Event* event) = 0;

protected:
    ~IEventListener() = default;
};

class IEventDispatcher {
public:
    virtual void AddListener(const std::string& name, IEventListener* listener) = 0;
    virtual void RemoveListener(const std::string& name, IEventListener* listener) = 0;
    virtual void DispatchEvent(Event* event) = 0;

protected:
    ~IEventDispatcher() = default;
};

// Listeners may register and unregister while a dispatch runs: one removed
// is not called afterwards, one added is called from the next dispatch on.
class EventDispatcher : public IEventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void AddListener(const std::string& name, IEventListener* listener) override;
    void RemoveListener(const std::string& name, IEventListener* listener) override;
    void DispatchEvent(Event* event) override;
    virtual ~EventDispatcher() = default;

private:
    struct Registration {
        IEventListener* listener;
        unsigned long serial;  // identifies this registration while dispatches run
    };
    bool IsRegistered(const std::string& name, unsigned long serial) const;

    std::multimap<std::string, Registration> m_listeners;
    unsigned long m_nextSerial = 1;
};
