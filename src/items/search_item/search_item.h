// An object the player assembles: it waits in the strip of search items and
// its pieces lie over the scene; when the last piece has arrived it is
// recorded as found, may release an interactive item, and after a pause
// leaves the strip.
#pragma once

#include "common/item_common_data.h"
#include "helpers/values/hgevector.h"
#include "managers/entity_manager/entity_manager.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

class ItemLocation;
class Piece;
class hgeSprite;
class hgeParticleSystem;

class SearchItem : public Entity {
public:
    enum State { kHidden = 0, kShown = 1, kComplete = 2, kFinished = 3 };

    // The strip's shared settings, from a location's "search_items_common_data".
    using CommonData = SearchItemCommonData;
    static CommonData& ms_common;  // kept in process_state.cpp

    // Reads the piece and search-item settings from the table on the stack top.
    static void LoadCommonData(lua_State* L);
    static bool InitStatic(const CommonData& data);

    SearchItem(const std::string& id, hgeSprite* sprite);
    ~SearchItem() override;

    void AddPiece(const std::shared_ptr<Piece>& piece);
    const std::vector<std::shared_ptr<Piece>>& GetPieces() const { return m_pieces; }
    void Show();
    void ClearPieces();
    void OnPieceArrived(Piece* piece);
    // Counts the shift pause down by -step; finishes the item when it runs out.
    float CountDown(float step);

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetArrived() const { return m_arrived; }
    void SetArrived(int arrived) { m_arrived = arrived; }
    float GetShiftTimer() const { return m_shiftTimer; }
    void SetPrice(int price) { m_price = price; }
    int GetPrice() const { return m_price; }
    void SetInteractiveItemId(const std::string& id) { m_interactiveItemId = id; }
    const std::string& GetInteractiveItemId() const { return m_interactiveItemId; }
    // The width of its sprite, 0 without one.
    float Width();
    // The location that keeps it, null before one does and after it is gone.
    const ItemLocation* GetLocation() const { return m_location; }
    void SetLocation(const ItemLocation* location) { m_location = location; }

    bool Update(float dt) override;
    void Render() override;

private:
    int m_state = kHidden;
    int m_arrived = 0;
    std::vector<std::shared_ptr<Piece>> m_pieces;
    float m_shiftTimer;
    int m_price = 0;
    std::string m_interactiveItemId;
    const ItemLocation* m_location = nullptr;
};
