// A piece of a search item, lying in the scene: clicked, it flies to its
// item, turning and scaling into the item's transform, trailed by particles,
// and adds the item's price on arrival.
#pragma once

#include "common/item_common_data.h"
#include "helpers/values/hgevector.h"
#include "managers/entity_manager/entity_manager.h"

#include <memory>
#include <string>

class SearchItem;
class hgeSprite;
class hgeParticleSystem;

class Piece : public Entity {
public:
    enum State { kWaiting = 0, kSearchable = 1, kFlying = 2, kSettling = 3, kInPlace = 4 };

    using CommonData = PieceCommonData;
    static CommonData& ms_common;  // kept in process_state.cpp
    static bool InitStatic(const CommonData& data);
    // The flight speed for a distance to the item, in pixels per second.
    static float SpeedFor(float distance);

    Piece(const std::string& id, SearchItem* item, hgeSprite* fullSprite, hgeSprite* cutSprite, float x, float y,
          float rotation, float scale, int layer);
    ~Piece() override;

    void Activate() { m_state = kSearchable; }
    int GetState() const { return m_state; }
    void SetUsableItemId(const std::string& id) { m_usableItemId = id; }
    const std::string& GetUsableItemId() const { return m_usableItemId; }
    SearchItem* GetSearchItem() const { return m_item; }
    float GetSpeed() const { return m_speed; }
    // Puts the piece on its item at once, as arrived, without money or effects.
    void PlaceOnItem();
    // Runs its flight or settling to the end with the time step, at most for
    // `limit` seconds.
    void Settle(float dt, float limit);

    bool Click(float x, float y, bool) override;
    bool Update(float dt) override;
    void Render() override;

private:
    void Arrive();

    int m_state = kWaiting;
    std::unique_ptr<hgeParticleSystem> m_particles;
    SearchItem* m_item;
    hgeVector m_start{0, 0};
    float m_startRotation = 0.0f;
    float m_startScale = 1.0f;
    float m_flightTime = 0.0f;
    hgeSprite* m_fullSprite;
    float m_rotation;
    float m_scale;
    std::string m_usableItemId;
    float m_speed = 400.0f;
};
