// The player record, which is also the event dispatcher of the whole game.
#pragma once

#include "event_system.h"
#include "object.h"

#include <string>

class Player : public Object, public IEventDispatcher {
public:
    Player(const std::string& playerName, const std::string& episode, int money);

    std::string Describe() const override;

    void AddListener(const std::string& name, IEventListener* listener) override;
    void RemoveListener(const std::string& name, IEventListener* listener) override;
    void DispatchEvent(Event* event) override;

private:
    std::string m_playerName;
    std::string m_episode;
    int m_money;
    EventDispatcher m_dispatcher;
};

// The player of the process; null until the first Player is made.
extern Player* g_player;

// Dispatches an event without a sender through the player, when there is one.
void FireEvent(const std::string& name, const std::string& text);
