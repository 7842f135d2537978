// A part of the scene on which the player uses an inventory item: an
// animated entity with a highlight that blinks every few seconds; the right
// item used on it plays its animation, uses the item up and records the use.
#pragma once

#include "common/item_common_data.h"
#include "helpers/values/hgevector.h"
#include "managers/entity_manager/entity_manager.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

class ItemLocation;
class hgeAnimation;
class hgeSprite;
class hgeParticleSystem;

class UsableItem : public Entity {
public:
    enum State { kIdle = 0, kAnimating = 1, kDone = 2 };

    // The usable items' shared settings, from "usable_items_common_data".
    using CommonData = UsableItemCommonData;
    static CommonData& ms_common;  // kept in process_state.cpp

    static void LoadCommonData(lua_State* L);

    UsableItem();
    ~UsableItem() override;

    // Reads the item table on the stack top.
    virtual void Load(lua_State* L, const std::string& locationName);

    bool Update(float dt) override;
    void Render() override;
    bool HitTest(float x, float y) override;
    bool Click(float x, float y, bool) override;

    void SetState(int state);
    int GetState() const { return m_state; }
    void SetBlinkDelay(float seconds, bool alsoRepeat);
    float GetBlinkDelay() const { return m_blinkDelay; }
    void SetBlinking(bool blinking);
    bool IsBlinking() const { return m_blinking; }
    // The highlight's alpha in this moment of a blink, 0 to 1.
    float BlinkAlpha() const;
    const std::string& GetInteractOnId() const { return m_interactOnId; }
    const std::vector<std::string>& GetPrerequisites() const { return m_prerequisites; }
    const std::shared_ptr<Entity>& GetBackEntity() const { return m_backEntity; }
    // Its own copy of the highlight, drawn at its position plus the offset.
    const hgeSprite* GetHighlight() const { return m_highlight.get(); }
    const hgeVector& GetHighlightOffset() const { return m_highlightOffset; }
    // Whether one of its prerequisites blocks it (IsBlockedUsableItem).
    bool IsBlocked() const;
    // True when one of the named usable items of the location is not done
    // yet; never without a location.
    static bool IsBlockedUsableItem(const ItemLocation* location, const std::vector<std::string>& prerequisites);
    // The location that keeps it, null before one does and after it is gone.
    const ItemLocation* GetLocation() const { return m_location; }
    void SetLocation(const ItemLocation* location) { m_location = location; }
    // Plays the use to its end with the time step, at most for `limit` seconds.
    void Settle(float dt, float limit);
    // Ends a use recorded as playing on the location `screenId` (the game
    // stopped before its animation ended): done, with the end's event and
    // script call, and recorded as ended.
    void FinishUse(const std::string& screenId);

    // The recorded state of a use whose animation has not ended yet; an
    // ended use is recorded with an empty state.
    static constexpr const char* kUsePlaying = "playing";

private:
    bool IsOnHighlight(float x, float y) const;
    void OnAnimationFinished();

    int m_state = kIdle;
    std::string m_interactOnId;
    hgeAnimation* m_frontAnimation = nullptr;
    hgeAnimation* m_backAnimation = nullptr;
    std::shared_ptr<hgeSprite> m_highlight;
    std::shared_ptr<hgeParticleSystem> m_particles;
    float m_blinkDelay;
    float m_blinkRepeat;
    float m_blinkTime = 0.0f;
    float m_blinkSpeed = 1.0f;
    std::string m_soundEffect;
    std::shared_ptr<Entity> m_backEntity;
    std::string m_luaCallback;
    bool m_blinking = false;
    hgeVector m_highlightOffset{0, 0};
    std::vector<std::string> m_prerequisites;
    const ItemLocation* m_location = nullptr;
};
