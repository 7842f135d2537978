// The twin of a panel item on a location: an object in the scene that, once
// the location releases it, flies into the panel and marks its panel item
// as found.
#pragma once

#include "common/item_common_data.h"
#include "helpers/values/hgevector.h"
#include "managers/entity_manager/entity_manager.h"

#include <lua.hpp>

#include <memory>
#include <string>

class hgeSprite;
class hgeParticleSystem;

class InteractiveItemOnLocation : public Entity {
public:
    enum State { kInScene = 0, kFlying = 1, kLanded = 2, kFinished = 3 };

    // The twins' shared settings, from a location's "interactive_items_comon_data".
    using CommonData = InteractiveItemOnLocationCommonData;
    static CommonData& ms_common;  // kept in process_state.cpp

    static void LoadCommonData(lua_State* L);

    InteractiveItemOnLocation(const std::string& id, const std::string& panelId, const hgeVector& place,
                              hgeSprite* fullSprite, hgeSprite* cutSprite, float startScale, float endScale,
                              float rotation, int layer);
    ~InteractiveItemOnLocation() override;

    void SetPlace(float x, float y) { m_place = hgeVector(x, y); }
    const hgeVector& GetPlace() const { return m_place; }
    const std::string& GetPanelId() const { return m_panelId; }
    int GetState() const { return m_state; }
    float GetFlightTime() const { return m_flightTime; }
    // Where the flight ends: the centres meet at the end scale.
    hgeVector FlightTarget();

    bool Update(float dt) override;
    void Render() override;
    bool HitTest(float x, float y) override;
    // Only the release call (-1, -1, true) in the scene starts the flight.
    bool Click(float x, float y, bool release) override;

private:
    void Land();

    int m_state = kInScene;
    std::string m_panelId;
    hgeSprite* m_fullSprite;
    float m_startScale;
    float m_endScale;
    float m_rotation;
    hgeVector m_place;
    std::unique_ptr<hgeParticleSystem> m_particles;
    float m_flightTime = 0.0f;
    float m_elapsed = 0.0f;
};
