// The screen of kind "location": the painted scene in which the player looks
// for hidden objects. It owns the location's coins, search items with their
// pieces, interactive items and usable items, keeps every item entity in one
// list sorted by layer, keeps the inventory panel in step with the location,
// and turns the player's clicks (commands 10 to 13) into the items' moves.
#pragma once

#include "helpers/values/hgevector.h"
#include "items/item_location.h"
#include "screens/common/ascreen.h"

#include <memory>
#include <string>
#include <vector>

class Coin;
class Entity;
class InteractiveItemOnLocation;
class SearchItem;
class UsableItem;
class hgeParticleSystem;
class hgeSprite;

class LocationScreen : public AScreen, public ItemLocation {
public:
    // The commands: ids of the location's controls.
    enum Command { kFieldClick = 10, kPanelClick = 11, kHint = 12, kReturnHeldItem = 13 };

    LocationScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName);
    ~LocationScreen() override;

    bool LoadResources(float dt) override;
    bool FreeResources(float dt) override;
    void PostRender(const std::string& controlName) override { RenderOverlay(controlName); }
    void Sync() override;
    void OnEntityEvent(Entity* sender, const std::string& kind, const std::string& message) override;
    // The per-frame work of the location, after the controls.
    void OnUpdate(float dt) override;
    bool HandleCommand(int code) override;

    void RenderOverlay(const std::string& controlName);
    void CheckClickableItems();
    bool AllItemsFound();
    void ReturnHeldItem();
    void EmitHintAt(Entity* entity, bool& shown);
    // The current screen as a location, or none.
    static std::shared_ptr<LocationScreen> Current();
    int GetSearchItemById(const std::string& id) const override;

    const std::vector<std::shared_ptr<InteractiveItemOnLocation>>& GetInteractiveItems() const {
        return m_interactiveItems;
    }
    const std::vector<std::shared_ptr<Coin>>& GetCoins() const { return m_coins; }
    const std::vector<Entity*>& GetClickableEntities() const { return m_clickableEntities; }
    hgeParticleSystem* GetHintParticles() const { return m_hintParticles.get(); }
    float GetHintTimeLeft() const { return m_hintTimeLeft; }
    bool IsAllFound() const { return m_allFound; }
    const std::string& GetSearchItemRestEvent() const { return m_searchItemRestEvent; }
    const std::string& GetUsableItemRestEvent() const { return m_usableItemRestEvent; }
    const std::string& GetNoItemRestEvent() const { return m_noItemRestEvent; }
    const std::string& GetOnAllFound() const { return m_onAllFound; }
    // How failure texts and warnings name the location: location '<id>'.
    std::string TextName() const override { return "location '" + GetName() + "'"; }
    // Whether the usable item of this location waits for the panel item
    // `panelId`: it needs that item, is idle and is not recorded as used.
    bool WaitsFor(const UsableItem& usable, const std::string& panelId) const;

    // The most simulated seconds a run to the end of a flight may take when
    // the location is left; an item that never ends (a looping animation)
    // is left where it is after that.
    static constexpr float kSettleLimit = 60.0f;

private:
    void LoadHintSettings(lua_State* L);
    void LoadCoins(lua_State* L);
    void LoadSearchItems(lua_State* L);
    void LoadInteractiveItems(lua_State* L);
    void LoadUsableItems(lua_State* L);
    void CheckOnAllFound(lua_State* L);
    void CheckPieceUsableItems();
    void CheckItemLinks();
    // Fails when the location has no post_render control: its items and the
    // panel would never be drawn.
    void CheckPostRender();
    // Fails when the save records as used up a panel item that a usable item
    // of the location still waits for: the location could never end.
    void CheckUsedUpPanelItems() const;
    // This location and every other location of the registry.
    std::vector<const LocationScreen*> LoadedLocations() const;
    // Fails when the sprite, drawn at the position (its hot spot there),
    // scaled and turned, lies wholly outside the location's picture, where
    // no click reaches it; the failure names the item being read (its
    // FieldOwner) and `part`, what of it is drawn there.
    static void CheckOnPicture(const hgeSprite* sprite, const hgeVector& position, float scale, float rotation,
                               const char* part);
    void SortClickableEntities();
    void RemoveClickable(Entity* entity);
    void RemoveSearchItemEntities(SearchItem* item);
    void UpdatePanelItems(float dt);
    void UpdateItems(float dt);
    // Moves the search items after the one at `i` left, and to its row, so
    // that the next one stands `remaining` pixels right of the place the
    // item leaves (less half the difference of their widths). Play shrinks
    // `remaining` to 0 while a finished item leaves; Sync closes the gap of
    // a found one at once the same way, so that a restart lays the strip
    // out as play does.
    void CloseStripGap(size_t i, float remaining);
    void UpdateHintParticles(float dt);
    void FieldClick();
    void PanelClick();
    void Hint();
    void AllFoundStep(const std::string& kind);
    // Says why a released twin's panel item is not in the panel: a warning,
    // or a failure when a usable item of a loaded location waits for that
    // item, so that that location could never end.
    void ReportMissingPanelItem(const InteractiveItemOnLocation& twin);
    // Collects the interactive item that a found search item released, at
    // once, when the game stopped before it landed.
    void CollectReleasedItemNow(SearchItem* item);

    std::vector<std::shared_ptr<InteractiveItemOnLocation>> m_interactiveItems;
    std::vector<std::shared_ptr<Coin>> m_coins;
    std::vector<Entity*> m_clickableEntities;
    std::shared_ptr<hgeParticleSystem> m_hintParticles;
    float m_hintTimeLeft = 0.0f;
    float m_hintEmissionTime = 2.0f;
    int m_hintEmissionRate = 0;
    std::string m_searchItemRestEvent;
    std::string m_usableItemRestEvent;
    std::string m_noItemRestEvent;
    std::string m_onAllFound;
    bool m_allFound = false;
    std::string m_hintMagicParticles;
    // Sync took found items off the location; when that left nothing to
    // find, the all-found call is made when the location is entered.
    bool m_syncedFound = false;
    // Counts Sync's removals: an update that holds a copy of a list skips
    // the items a sync (from a report reaching the scripts) took off it.
    unsigned m_syncRemovals = 0;
};
