#include "screen_registry.h"
#include "helpers/particles/hgeparticle.h"
#include "items/coin.h"
#include "items/interactive_item/interactive_item.h"
#include "items/interactive_item/interactive_item_on_location.h"
#include "items/item_support.h"
#include "items/search_item/piece.h"
#include "items/search_item/search_item.h"
#include "items/usable_item.h"
#include "managers/cursor_manager.h"
#include "screens/location_screen/location_screen.h"

#include <algorithm>

bool LocationScreen::LoadResources(float dt) {
    for (const auto& panelItem : InteractiveItem::Panel()) {
        const int state = panelItem->GetState();
        if (state > InteractiveItem::kNotWanted) continue;
        const bool wanted = std::any_of(m_interactiveItems.begin(), m_interactiveItems.end(), [&](const auto& item) {
            return item->GetPanelId() == panelItem->GetName();
        });
        if (!wanted) {
            panelItem->SetState(InteractiveItem::kNotWanted);
        } else if (state != InteractiveItem::kWanted) {
            panelItem->SetState(InteractiveItem::kWanted);
        }
    }
    const bool loaded = AScreen::LoadResources(dt);
    // Everything here was found before the game last stopped (it may have
    // stopped between the last find and the all-found call): the call is
    // made now, so the scripts still hear that the location is done.
    if (m_syncedFound && !m_allFound && AllItemsFound()) {
        m_syncedFound = false;
        AllFoundStep("sync");
    }
    return loaded;
}

namespace {

// A copy of one of the location's lists, to walk while its items run. An
// item's report may reach the scripts, and a script may sync the location,
// which takes found items off the list while the copy is walked: such an
// item does nothing more in that walk. `removals` counts the syncs'
// removals, and the list is searched only once it has changed since the copy
// was made.
template <typename Item>
class ListCopy {
public:
    ListCopy(const std::vector<std::shared_ptr<Item>>& list, const unsigned& removals)
        : m_list(list), m_items(list), m_removals(removals), m_before(removals) {}

    // The items as the list held them, first to last.
    const std::vector<std::shared_ptr<Item>>& Items() const { return m_items; }
    // Whether an item of the copy is still on the list.
    bool Listed(const std::shared_ptr<Item>& item) const {
        return m_removals == m_before || std::find(m_list.begin(), m_list.end(), item) != m_list.end();
    }
    // Calls `each` with each item of the copy still on the list, last to first.
    template <typename Each>
    void EachBackward(Each each) const {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            if (Listed(*it)) each(*it);
        }
    }

private:
    const std::vector<std::shared_ptr<Item>>& m_list;
    const std::vector<std::shared_ptr<Item>> m_items;
    const unsigned& m_removals;
    const unsigned m_before;
};

// Updates each item of the list, last to first, but those that a sync took
// off the list meanwhile.
template <typename Item>
void UpdateEach(const std::vector<std::shared_ptr<Item>>& list, float dt, const unsigned& removals) {
    ListCopy<Item>(list, removals).EachBackward([dt](const std::shared_ptr<Item>& item) { item->Update(dt); });
}

}  // namespace

void LocationScreen::OnUpdate(float dt) {
    UpdateEach(m_interactiveItems, dt, m_syncRemovals);
    UpdatePanelItems(dt);
    UpdateEach(m_coins, dt, m_syncRemovals);
    UpdateItems(dt);
    UpdateEach(m_usableItems, dt, m_syncRemovals);
    UpdateHintParticles(dt);
}

void LocationScreen::UpdatePanelItems(float dt) {
    const bool dialogOpen = HasOpenDialogs();
    // A copy: an item's update may reach the scripts, which may load a new panel.
    const PanelItems panel = InteractiveItem::Panel();
    for (auto it = panel.rbegin(); it != panel.rend(); ++it) {
        (*it)->Update(dt);
        if ((*it)->GetState() == InteractiveItem::kHeld && dialogOpen) {
            (*it)->SetState(InteractiveItem::kFound);
            items::ClearHeldItem();
            if (g_cursorManager != nullptr) {
                g_cursorManager->Hide(false);
                g_cursorManager->SetHoverItem(nullptr);
            }
        }
    }
}

void LocationScreen::UpdateItems(float dt) {
    UpdateEach(m_searchItems, dt, m_syncRemovals);

    bool finished = false;
    for (size_t i = 0; i < m_searchItems.size(); ++i) {
        SearchItem* item = m_searchItems[i].get();
        if (item->GetState() != SearchItem::kComplete) continue;
        const float w = item->Width();
        const std::shared_ptr<SearchItem> held = m_searchItems[i];
        const float timer = item->CountDown(-dt);
        // The count-down may reach the scripts, and a script may sync the
        // location: then the list is not the one walked here any more.
        if (i >= m_searchItems.size() || m_searchItems[i] != held) return;
        float remaining = 0.0f;
        if (item->GetState() == SearchItem::kFinished) {
            finished = true;
        } else {
            const float shift = SearchItem::ms_common.timeToShift;
            remaining = shift > 0.0f ? w * timer / shift : 0.0f;
        }
        CloseStripGap(i, remaining);
        break;
    }
    if (!finished) return;
    // An explicit walk: each finished item leaves the clickable list first.
    for (size_t i = 0; i < m_searchItems.size();) {
        if (m_searchItems[i]->GetState() == SearchItem::kFinished) {
            RemoveSearchItemEntities(m_searchItems[i].get());
            m_searchItems.erase(m_searchItems.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (m_searchItems.size() >= static_cast<size_t>(SearchItem::ms_common.renderCount)) {
        for (const auto& item : m_searchItems) {
            if (item->GetState() == SearchItem::kHidden) {
                item->Show();
                break;
            }
        }
    }
}

void LocationScreen::CloseStripGap(size_t i, float remaining) {
    if (i + 1 >= m_searchItems.size()) return;
    SearchItem* item = m_searchItems[i].get();
    SearchItem* next = m_searchItems[i + 1].get();
    const hgeVector at = item->GetPosition(), nextAt = next->GetPosition();
    float dx = nextAt.x - (at.x - item->Width() / 2 + remaining + next->Width() / 2);
    float dy = nextAt.y - at.y;
    if (dx < 0.00001f) dx = dy = 0.0f;
    if (dx == 0.0f && dy == 0.0f) return;
    for (size_t k = i + 1; k < m_searchItems.size(); ++k) {
        const hgeVector p = m_searchItems[k]->GetPosition();
        m_searchItems[k]->SetPosition(p.x - dx, p.y - dy);
    }
}

void LocationScreen::UpdateHintParticles(float dt) {
    if (!m_hintParticles) return;
    if (m_hintTimeLeft > 0.0f) {
        m_hintTimeLeft -= dt;
    } else {
        m_hintTimeLeft = 0.0f;
        m_hintParticles->info.nEmission = 0;
    }
    m_hintParticles->Tick(dt);
}

void LocationScreen::RenderOverlay(const std::string&) {
    const PanelItems& panel = InteractiveItem::Panel();
    InteractiveItem* held = nullptr;
    for (const auto& item : panel) {
        const int state = item->GetState();
        if (state == InteractiveItem::kHeld) held = item.get();
        if (state != InteractiveItem::kHeld && state != InteractiveItem::kFlyingHome) item->Render();
    }
    for (Entity* entity : m_clickableEntities) entity->Render();
    for (const auto& item : panel) {
        if (item->GetState() == InteractiveItem::kFlyingHome) item->Render();
    }
    if (m_hintParticles) m_hintParticles->Draw();
    if (held != nullptr) held->Render();
}

bool LocationScreen::FreeResources(float dt) {
    // A step of 0 would advance nothing, and a tiny one would take for ever:
    // every run is a bounded number of steps that covers the limit.
    const items::SettleRun run = items::SettleRunFor(dt, kSettleLimit);
    const float step = run.step;
    const float limit = kSettleLimit;
    if (g_cursorManager != nullptr) g_cursorManager->Hide(false);
    const PanelItems panel = InteractiveItem::Panel();
    for (auto it = panel.rbegin(); it != panel.rend(); ++it) {
        InteractiveItem& item = **it;
        if (item.GetState() == InteractiveItem::kHeld) item.SetState(InteractiveItem::kFlyingHome);
        for (long n = 0; item.GetState() == InteractiveItem::kFlyingHome && n < run.steps; ++n) item.Update(step);
    }
    // Whatever was held is in the panel now.
    items::ClearHeldItem();
    // A coin or a twin flies, then lands: each is run through both, while
    // still on its list.
    const auto settleFlight = [&](const auto& list, const auto& item, int flying, int landed) {
        for (const int state : {flying, landed}) {
            for (long n = 0; item->GetState() == state && n < run.steps && list.Listed(item); ++n) item->Update(step);
        }
    };
    const ListCopy<Coin> coins(m_coins, m_syncRemovals);
    coins.EachBackward([&](const auto& coin) { settleFlight(coins, coin, Coin::kFlying, Coin::kLanded); });
    for (long n = 0; n < run.steps; ++n) {
        bool complete = false;
        const ListCopy<SearchItem> searchItems(m_searchItems, m_syncRemovals);
        for (const auto& item : searchItems.Items()) {
            if (!searchItems.Listed(item)) continue;
            for (const auto& piece : item->GetPieces()) piece->Settle(step, limit);
            if (item->GetState() == SearchItem::kComplete) {
                complete = true;
                UpdateItems(step);
                break;
            }
        }
        if (!complete) break;
    }
    ListCopy<UsableItem>(m_usableItems, m_syncRemovals).EachBackward([&](const auto& item) {
        item->Settle(step, limit);
    });
    const ListCopy<InteractiveItemOnLocation> twins(m_interactiveItems, m_syncRemovals);
    twins.EachBackward([&](const auto& twin) {
        settleFlight(twins, twin, InteractiveItemOnLocation::kFlying, InteractiveItemOnLocation::kLanded);
    });
    for (long n = 0; m_hintParticles && m_hintParticles->AliveCount() > 0 && n < run.steps; ++n) {
        UpdateHintParticles(step);
    }
    return AScreen::FreeResources(dt);
}
