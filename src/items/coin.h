// A collectible on a location: clicked, it flies with a particle trail to
// the money counter, adds its price on landing, records itself as found and
// tells the screen once its trail has died out.
#pragma once

#include "common/item_common_data.h"
#include "helpers/values/hgevector.h"
#include "managers/entity_manager/entity_manager.h"

#include <lua.hpp>

#include <memory>
#include <string>

class hgeAnimation;
class hgeParticleSystem;

class Coin : public Entity {
public:
    enum State { kOnField = 0, kFlying = 1, kLanded = 2, kFinished = 3 };

    // The coins' shared settings, from a location's "coin_common_data".
    using CommonData = CoinCommonData;
    static CommonData& ms_common;  // kept in process_state.cpp

    // Reads the table on the stack top into the shared settings.
    static void LoadCommonData(lua_State* L);

    // Fails while the shared settings are incomplete.
    Coin();
    ~Coin() override;

    void SetPrice(int price) { m_price = price; }
    int GetPrice() const { return m_price; }
    int GetState() const { return m_state; }
    float GetFlightTime() const { return m_flightTime; }

    bool Click(float x, float y, bool) override;
    bool Update(float dt) override;
    void Render() override;

private:
    void Land();

    int m_state = kOnField;
    int m_price = 0;
    std::unique_ptr<hgeParticleSystem> m_particles;
    hgeVector m_start{0, 0};
    float m_flightTime = 0.0f;
    float m_elapsed = 0.0f;
};
