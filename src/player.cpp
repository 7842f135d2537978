/*
 * Holds the player's name, episode and money, and hands listener registrations and events to the
 * dispatcher it owns. Construction publishes the object in g_player, through which FireEvent
 * reaches it; before that, fired events are dropped.
 */
#include "player.h"

#include "crush.h"


Player::Player(const std::string& playerName, const std::string& episode, int money)
    : Object("User"), m_playerName(playerName), m_episode(episode), m_money(money) {
    if (g_player != nullptr) CRUSH("second create user.");
    g_player = this;
}

std::string Player::Describe() const {
    return Object::Describe() + "name - " + m_playerName + " episode - " + m_episode + " money - " +
           std::to_string(m_money) + ".";
}

void Player::AddListener(const std::string& name, IEventListener* listener) {
    m_dispatcher.AddListener(name, listener);
}

void Player::RemoveListener(const std::string& name, IEventListener* listener) {
    m_dispatcher.RemoveListener(name, listener);
}

void Player::DispatchEvent(Event* event) { m_dispatcher.DispatchEvent(event); }

void FireEvent(const std::string& name, const std::string& text) {
    if (g_player == nullptr) return;
    // The event lives in this stack frame, so its pointer is good only until DispatchEvent
    // returns.
    Event event(name, text);
    g_player->DispatchEvent(&event);
}
