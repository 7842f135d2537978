/*
 * Carries out the location's commands: clicks on the field and the panel, the hint, and the return
 * of a held item. Clicks go to entities from the topmost layer down, and an accepted one re-sorts
 * the list, because drawing order and click order must agree. The held item is known by the
 * mouse_selection values of the user data, which both click paths read. Entities report back
 * through OnEntityEvent, which releases interactive items and, once search, usable and interactive
 * items are all done, calls the script function named by m_onAllFound.
 */
#include "common/common.h"
#include "crush.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/gfx/hgesprite.h"
#include "items/coin.h"
#include "items/interactive_item/interactive_item.h"
#include "items/interactive_item/interactive_item_on_location.h"
#include "items/item_support.h"
#include "items/search_item/piece.h"
#include "items/search_item/search_item.h"
#include "items/usable_item.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "particles/magic/magic_particle_manager.h"
#include "screens/location_screen/location_screen.h"
#include "user_data_lua_table_wrapper.h"

#include <algorithm>

namespace {

hgeVector MousePosition() {
    float x = 0.0f, y = 0.0f;
    // Without an engine the position stays (0, 0).
    if (g_hge != nullptr) g_hge->Input_GetMousePos(&x, &y);
    return hgeVector(x, y);
}

}  // namespace

bool LocationScreen::HandleCommand(int code) {
    switch (code) {
        case kFieldClick: FieldClick(); return true;
        case kPanelClick: PanelClick(); return true;
        case kHint: Hint(); return true;
        case kReturnHeldItem: ReturnHeldItem(); return true;
        default: return false;
    }
}

void LocationScreen::FieldClick() {
    const hgeVector mouse = MousePosition();
    bool accepted = false;
    // The list is sorted by ascending layer, so walking it backwards tries the topmost entity
    // first.
    for (auto it = m_clickableEntities.rbegin(); it != m_clickableEntities.rend(); ++it) {
        if ((*it)->HitTest(mouse.x, mouse.y)) {
            // The first entity hit ends the walk even if it refuses the click, so nothing beneath
            // it is tried. The iterator is not used again after Click, which may change the list.
            accepted = (*it)->Click(mouse.x, mouse.y, true);
            break;
        }
    }
    if (accepted) {
        SortClickableEntities();
        items::Dispatch("USER_CLICK_ON_FIELD_RIGHT", "", nullptr);
        return;
    }
    // Reached on a miss or a refused click. A held item flies home with the empty-click effect;
    // the wrong-click event fires whether or not something was held.
    const std::string held = UserDataLuaTableWrapper::GetString("mouse_selection_id");
    if (!held.empty()) {
        if (std::shared_ptr<InteractiveItem> item = InteractiveItem::Find(held)) {
            item->SetState(InteractiveItem::kFlyingHome);
        }
        items::ClearHeldItem();
        items::PlayEffect(InteractiveItem::ms_common.emptyClickEffect);
    }
    items::Dispatch("USER_CLICK_ON_FIELD_WRONG", "", nullptr);
}

void LocationScreen::PanelClick() {
    const hgeVector mouse = MousePosition();
    // Read before the walk, because a click can change what is held.
    const bool holding = !UserDataLuaTableWrapper::GetString("mouse_selection_type").empty();
    // A copy: a click may send another item home, which reaches the scripts.
    const PanelItems panel = InteractiveItem::Panel();
    bool accepted = false;
    // Unlike on the field, an item that is hit but refuses the click does not stop the walk: those
    // beneath it get their turn.
    for (auto it = panel.rbegin(); it != panel.rend() && !accepted; ++it) {
        if ((*it)->HitTest(mouse.x, mouse.y)) accepted = (*it)->Click(mouse.x, mouse.y, true);
    }
    if (accepted) {
        // The order is restored in the live list, not in the copy walked above; the stable sort
        // keeps items of equal layer in their order.
        PanelItems& list = InteractiveItem::Panel();
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a->GetLayer() < b->GetLayer(); });
    } else if (holding) {
        ReturnHeldItem();
    }
}

void LocationScreen::ReturnHeldItem() {
    const std::string type = UserDataLuaTableWrapper::GetString("mouse_selection_type");
    if (type.empty()) return;
    const std::string held = UserDataLuaTableWrapper::GetString("mouse_selection_id");
    if (std::shared_ptr<InteractiveItem> item = InteractiveItem::Find(held)) {
        item->SetState(InteractiveItem::kFlyingHome);
    }
    // Cleared even when Find gave no item, so a stale id cannot remain held.
    items::ClearHeldItem();
}

void LocationScreen::Hint() {
    // With neither kind of particles set up, a hint does nothing and fires no rest event.
    if (!m_hintParticles && m_hintMagicParticles.empty()) return;
    std::vector<Piece*> candidates;
    std::vector<Piece*> flying;
    int waitingPieces = 0;
    for (const auto& item : m_searchItems) {
        if (item->GetState() != SearchItem::kShown) continue;
        for (const auto& piece : item->GetPieces()) {
            if (piece->GetState() == Piece::kFlying) {
                flying.push_back(piece.get());
                continue;
            }
            if (piece->GetState() != Piece::kSearchable) continue;
            const std::string& usableId = piece->GetUsableItemId();
            if (usableId.empty()) {
                candidates.push_back(piece.get());
                // Each search item offers at most its first ready piece, so an item with many
                // ready pieces is no likelier to be picked. For example, if piece 1 waits for a
                // usable item and pieces 2 and 3 are free, waitingPieces grows by one and only
                // piece 2 is a candidate.
                break;
            }
            const auto usable = std::find_if(m_usableItems.begin(), m_usableItems.end(),
                                             [&](const auto& u) { return u->GetName() == usableId; });
            if (usable == m_usableItems.end()) {
                // The click path passes such a piece over; so does the hint.
                if (g_hge != nullptr) {
                    g_hge->System_Log("WARNING: can't find usable item by id: %s for search item with id: %s",
                                      usableId.c_str(), item->GetName().c_str());
                }
                continue;
            }
            if ((*usable)->GetState() == UsableItem::kDone) {
                candidates.push_back(piece.get());
                break;
            }
            ++waitingPieces;
        }
    }
    bool shown = false;
    if (!candidates.empty()) {
        const int count = static_cast<int>(candidates.size());
        int pick = g_hge != nullptr ? g_hge->Random_Int(0, count - 1) : 0;
        // Keeps the index within the list whatever the generator returned; the list is not empty
        // here.
        pick = std::min(std::max(pick, 0), count - 1);
        EmitHintAt(candidates[static_cast<size_t>(pick)], shown);
    }
    int waitingUsable = 0;
    // Usable items get their turn only when no piece was hinted at, and the first one that
    // qualifies ends the search.
    for (size_t u = 0; u < m_usableItems.size() && !shown; ++u) {
        UsableItem& usable = *m_usableItems[u];
        if (usable.GetState() != UsableItem::kIdle) continue;
        const std::string& wanted = usable.GetInteractOnId();
        for (const auto& panelItem : InteractiveItem::Panel()) {
            if (panelItem->GetName() != wanted) continue;
            const int state = panelItem->GetState();
            // A panel item that the player already has, even in the hand or on its way back, can
            // be used now unless the usable item is blocked.
            if ((state == InteractiveItem::kFound || state == InteractiveItem::kHeld ||
                 state == InteractiveItem::kFlyingHome) &&
                !usable.IsBlocked()) {
                shown = true;
            } else if (std::any_of(flying.begin(), flying.end(), [&](Piece* p) {
                           return p->GetSearchItem()->GetInteractiveItemId() == wanted;
                       })) {
                shown = true;
            } else if (std::any_of(m_interactiveItems.begin(), m_interactiveItems.end(), [&](const auto& twin) {
                           return twin->GetPanelId() == wanted &&
                                  (twin->GetState() == InteractiveItemOnLocation::kFlying ||
                                   twin->GetState() == InteractiveItemOnLocation::kLanded);
                       })) {
                shown = true;
            }
            if (shown) {
                usable.SetBlinking(true);
                break;
            }
        }
        // Counts idle usable items that cannot be hinted at yet, including those whose panel item
        // is not in the panel at all.
        if (!shown) ++waitingUsable;
    }
    if (shown) return;
    // Idle usable items take precedence over waiting pieces: with one of the former and two of the
    // latter, the usable-item event fires. The no-item event needs both counts to be 0.
    if (waitingUsable > 0) {
        items::Dispatch(m_usableItemRestEvent, "queue", nullptr);
    } else if (waitingPieces == 0) {
        items::Dispatch(m_noItemRestEvent, "queue", nullptr);
    } else {
        items::Dispatch(m_searchItemRestEvent, "queue", nullptr);
    }
}

void LocationScreen::EmitHintAt(Entity* entity, bool& shown) {
    // Restores the emission rate saved when the hint settings were loaded, before the system
    // starts.
    if (m_hintParticles) m_hintParticles->info.nEmission = m_hintEmissionRate;
    hgeVector offset(0, 0);
    if (const hgeSprite* sprite = entity->GetSprite()) {
        // Half the drawn size, added to the entity's position: an 80 by 40 sprite at scale 0.5
        // gives (20, 10), so an entity at (100, 200) gets its hint at (120, 210).
        offset = hgeVector(sprite->Width(), sprite->Height()) * (0.5f * entity->GetScale());
    }
    const hgeVector at = entity->GetPosition() + offset;
    if (!m_hintParticles) {
        // Magic particles serve only when there is no ordinary particle system. The hint counts as
        // shown even if no manager is there to fire them, which keeps Hint from going on to the
        // usable items or a rest event.
        if (!m_hintMagicParticles.empty()) {
            if (MagicParticlesManager* const particles = MagicParticlesManagerNow()) {
                particles->Fire(m_hintMagicParticles, at.x, at.y);
            }
            shown = true;
        }
        return;
    }
    m_hintParticles->StartAt(at.x, at.y);
    // Each hint starts the full emission time anew, replacing what was left of an earlier one.
    m_hintTimeLeft = m_hintEmissionTime;
    shown = true;
}

void LocationScreen::OnEntityEvent(Entity* sender, const std::string& kind, const std::string& message) {
    if (message == "check_if_user_can_click_any_item") {
        if (!m_allFound) CheckClickableItems();
        return;
    }
    // These kinds are matched before any item name, so an interactive item named like one could
    // never be released below. Once m_allFound is set, AllFoundStep calls the script again for
    // each event it gets; usable_item events are kept from it then.
    if (kind == "interactive_item_on_location" || kind == "coin" || kind == "search_item" ||
        (kind == "usable_item" && !m_allFound)) {
        AllFoundStep(kind);
        return;
    }
    SearchItem* item = dynamic_cast<SearchItem*>(sender);
    if (item == nullptr || kind.empty()) return;
    // Here the kind is the name of an interactive item that the sending search item releases.
    for (const auto& twin : m_interactiveItems) {
        if (twin->GetName() != kind) continue;
        if (!InteractiveItem::Find(twin->GetPanelId())) ReportMissingPanelItem(*twin);
        const hgeVector at = item->GetPosition();
        // Placed before the click, so that it starts from where the search item stands.
        twin->SetPlace(at.x, at.y);
        // Released, it flies above the location: its layer has changed.
        if (twin->Click(-1.0f, -1.0f, true)) SortClickableEntities();
        return;
    }
}

void LocationScreen::AllFoundStep(const std::string& kind) {
    if (!AllItemsFound()) return;
    // Set before the script runs, so events raised by the handler already see the location as
    // finished.
    m_allFound = true;
    lua_State* L = g_luaState;
    lua_getglobal(L, m_onAllFound.c_str());
    // The name was checked at load, but a script may have reassigned the global since.
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    // The handler's one argument is the kind of the event that completed the location.
    lua_pushstring(L, kind.c_str());
    lua_call(L, 1, 0);
}

// An empty list counts as finished, and coins are not consulted: a location can be complete with
// coins still lying on it.
bool LocationScreen::AllItemsFound() {
    if (m_allFound) return true;
    for (const auto& item : m_searchItems) {
        if (item->GetState() != SearchItem::kFinished) return false;
    }
    for (const auto& item : m_usableItems) {
        if (item->GetState() != UsableItem::kDone) return false;
    }
    for (const auto& item : m_interactiveItems) {
        if (item->GetState() != InteractiveItemOnLocation::kFinished) return false;
    }
    return true;
}
