// An item of the inventory panel: it sits in its slot for the whole episode,
// shows an outline until it is found and its picture afterwards, follows the
// pointer, swinging, while held, flies back to its slot when put down and is
// used up on the matching usable item.
#pragma once

#include "common/item_common_data.h"
#include "helpers/values/hgevector.h"
#include "managers/entity_manager/entity_manager.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

class hgeSprite;
class InteractiveItem;

using PanelItems = std::vector<std::shared_ptr<InteractiveItem>>;

class InteractiveItem : public Entity {
public:
    enum State {
        kCreated = 0,
        kWanted = 1,     // wanted on the current location: outline, highlighted
        kNotWanted = 2,  // outline only
        kFound = 3,
        kHeld = 4,
        kFlyingHome = 5,
        kUsedUp = 6,
    };

    // The panel's shared settings, from "g_interactive_items_common".
    using CommonData = InteractiveItemCommonData;
    static CommonData& ms_common;  // kept in process_state.cpp
    // How long a picked-up item takes to centre on the pointer, in seconds.
    static constexpr float kPickUpTime = 0.5f;
    // The held item swings between these angles, in radians (8 degrees).
    static constexpr float kSwingLimit = 0.13962633907794952f;
    static constexpr float kSwingSpeed = 0.5f;

    // The panel: every item of the episode, in order.
    static PanelItems& Panel();
    // The first panel item of that name, or none.
    static std::shared_ptr<InteractiveItem> Find(const std::string& id);
    // The ids that the last LoadItems declared, also of the items it skipped
    // as used up: what locations may name, whatever the save holds.
    static std::vector<std::string>& DeclaredIds();
    static bool IsDeclared(const std::string& id);

    // Reads the shared settings from the table on the stack top.
    static void InitStaticResources(lua_State* L);
    // Makes the panel from the array of item tables at stack index 1,
    // skipping the items recorded as used up.
    static void LoadItems(lua_State* L);
    // The slot of the item at 0-based index k of the panel.
    static hgeVector SlotPosition(unsigned k);

    InteractiveItem(const std::string& id, hgeSprite* contour, hgeSprite* found, hgeSprite* withMouse,
                    const std::string& goodClickEffect, const std::string& finishMovingEffect);

    void SetState(int state);
    int GetState() const { return m_state; }
    void SaveState(const std::string& text);
    void SetHome(const hgeVector& home) { m_home = home; }
    const hgeVector& GetHome() const { return m_home; }
    float GetSwingAngle() const { return m_swingAngle; }
    hgeSprite* GetFoundSprite() const { return m_foundedSprite; }

    bool Update(float dt) override;
    void Render() override;
    bool Click(float x, float y, bool) override;

private:
    void ShowInSlot(hgeSprite* sprite);
    // The scale at which the held picture matches the panel picture.
    float PanelScale() const;

    int m_state = kCreated;
    hgeSprite* m_conturSprite;
    hgeSprite* m_foundedSprite;
    hgeSprite* m_withMouseSprite;
    std::string m_goodClickEffect;
    std::string m_finishMovingEffect;
    hgeVector m_home{0, 0};
    float m_swingAngle = 0.0f;
    float m_swingSpeed = kSwingSpeed;
    float m_flightTime = 0.0f;
    float m_elapsed = 0.0f;
    hgeVector m_flightStart{0, 0};
    hgeVector m_flightStartHotSpot{0, 0};
    float m_flightStartScale = 1.0f;
    float m_flightStartSpin = 0.0f;
    hgeVector m_grabOffset{0, 0};
};
