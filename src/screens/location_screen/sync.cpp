#include "common/log_warning.h"
#include "items/coin.h"
#include "items/interactive_item/interactive_item.h"
#include "items/interactive_item/interactive_item_on_location.h"
#include "items/item_support.h"
#include "items/search_item/piece.h"
#include "items/search_item/search_item.h"
#include "items/usable_item.h"
#include "screens/location_screen/location_screen.h"

#include <algorithm>

namespace {

// The three locations on which the way forward blinks.
bool HasBlinkingHelp(const std::string& id) {
    return id == "g_field_1_screen" || id == "g_forum_1_screen" || id == "g_hospital_1_screen";
}

void Blink(UsableItem& item) {
    item.SetBlinking(true);
    item.SetBlinkDelay(UsableItem::ms_common.timeBeforeNextBlinkBase, true);
}

int PanelState(const std::string& id) {
    const std::shared_ptr<InteractiveItem> item = InteractiveItem::Find(id);
    return item ? item->GetState() : -1;
}

// A later search item offers work that needs nothing: its first piece is
// searchable and waits for no usable item.
bool LaterItemOffersFreeWork(const std::vector<std::shared_ptr<SearchItem>>& items, size_t current) {
    for (size_t k = current + 1; k < items.size(); ++k) {
        const auto& pieces = items[k]->GetPieces();
        if (!pieces.empty() && pieces.front()->GetState() == Piece::kSearchable &&
            pieces.front()->GetUsableItemId().empty()) {
            return true;
        }
    }
    return false;
}

// The panel item of a twin recorded as landed is found too: the game may
// have stopped after the twin's record and before the panel item's.
void CompletePanelItem(const std::string& screenId, const InteractiveItemOnLocation& twin) {
    const std::shared_ptr<InteractiveItem> panelItem = InteractiveItem::Find(twin.GetPanelId());
    if (!panelItem || items::IsRecorded(screenId, "interactive_items", panelItem->GetName())) return;
    if (panelItem->GetState() <= InteractiveItem::kNotWanted) panelItem->SetState(InteractiveItem::kFound);
    items::RecordFoundOn(screenId, "interactive_items", panelItem->GetName(), "founded");
}

// Whether the panel item is used up: in the panel in that state, or left out
// of it as the save records it so.
bool PanelItemUsedUp(const std::string& panelId) {
    if (const std::shared_ptr<InteractiveItem> item = InteractiveItem::Find(panelId)) {
        return item->GetState() == InteractiveItem::kUsedUp;
    }
    std::string state;
    return items::IsRecorded("", "interactive_items", panelId, &state) && state == "deleted";
}

void WarnAboutUseRecord(const UsableItem& usable, const std::string& location, const std::string& state,
                        bool usedUp) {
    const std::string panelItem = "panel item '" + usable.GetInteractOnId() + "'";
    LogWarning("founded_usable_items records usable item '" + usable.GetName() + "' on " + location + " as '" + state +
               "', a state the game never writes ('playing' or empty): " +
               (usedUp ? panelItem + " is used up, so the use is taken as made."
                       : panelItem + " is not used up, so the item waits to be used."));
}

}  // namespace

void LocationScreen::CheckClickableItems() {
    const bool searchDone = std::all_of(m_searchItems.begin(), m_searchItems.end(),
                                        [](const auto& i) { return i->GetState() == SearchItem::kFinished; });
    const bool usableDone = std::all_of(m_usableItems.begin(), m_usableItems.end(),
                                        [](const auto& u) { return u->GetState() == UsableItem::kDone; });
    if (searchDone && usableDone) return;
    const bool help = HasBlinkingHelp(GetName());
    bool progress = false;
    for (size_t i = 0; i < m_searchItems.size() && !progress; ++i) {
        const SearchItem& item = *m_searchItems[i];
        if (item.GetState() == SearchItem::kComplete) {
            progress = true;
            break;
        }
        if (item.GetState() != SearchItem::kShown) continue;
        for (const auto& piece : item.GetPieces()) {
            const int state = piece->GetState();
            if (state == Piece::kFlying || state == Piece::kSettling) {
                progress = true;
            } else if (state == Piece::kSearchable) {
                const std::string& usableId = piece->GetUsableItemId();
                if (usableId.empty()) {
                    progress = true;
                } else {
                    const auto usable = std::find_if(m_usableItems.begin(), m_usableItems.end(),
                                                     [&](const auto& u) { return u->GetName() == usableId; });
                    if (usable == m_usableItems.end()) continue;
                    const int usableState = (*usable)->GetState();
                    if (usableState == UsableItem::kAnimating || usableState == UsableItem::kDone) {
                        progress = true;
                    } else if (!(*usable)->IsBlocked()) {
                        const int panelState = PanelState((*usable)->GetInteractOnId());
                        if (panelState != -1 && panelState != InteractiveItem::kCreated &&
                            panelState != InteractiveItem::kNotWanted) {
                            progress = true;
                            if (help && !LaterItemOffersFreeWork(m_searchItems, i)) Blink(**usable);
                        }
                    }
                }
            }
            if (progress) break;
        }
    }
    for (size_t u = 0; u < m_usableItems.size() && !progress; ++u) {
        UsableItem& usable = *m_usableItems[u];
        if (usable.GetState() == UsableItem::kAnimating) {
            progress = true;
        } else if (usable.GetState() == UsableItem::kIdle && !usable.IsBlocked()) {
            const int panelState = PanelState(usable.GetInteractOnId());
            if (panelState == InteractiveItem::kFound || panelState == InteractiveItem::kHeld ||
                panelState == InteractiveItem::kFlyingHome) {
                progress = true;
                if (help) Blink(usable);
            }
        }
    }
    for (size_t t = 0; t < m_interactiveItems.size() && !progress; ++t) {
        if (m_interactiveItems[t]->GetState() == InteractiveItemOnLocation::kFlying) progress = true;
    }
    if (!progress) items::Dispatch(m_usableItemRestEvent, "queue", nullptr);
}

void LocationScreen::CollectReleasedItemNow(SearchItem* item) {
    const std::string& twinId = item->GetInteractiveItemId();
    if (twinId.empty()) return;
    for (const auto& twin : m_interactiveItems) {
        if (twin->GetName() != twinId) continue;
        if (!items::IsRecorded(GetName(), "interactive_items_on_location", twinId)) {
            items::RecordFoundOn(GetName(), "interactive_items_on_location", twinId, "");
        }
        CompletePanelItem(GetName(), *twin);
        return;
    }
}

void LocationScreen::Sync() {
    const std::string& id = GetName();
    // Before anything is recorded: a save that could never let the location
    // end is refused as it was found.
    CheckUsedUpPanelItems();
    // Each removal is an explicit walk: the user data is asked once per item,
    // and nothing is skipped or removed twice.
    for (size_t i = 0; i < m_coins.size();) {
        if (items::IsRecorded(id, "founded_coins", m_coins[i]->GetName())) {
            RemoveClickable(m_coins[i].get());
            m_syncedFound = true;
            ++m_syncRemovals;
            m_coins.erase(m_coins.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < m_searchItems.size();) {
        SearchItem* item = m_searchItems[i].get();
        bool found = items::IsRecorded(id, "founded_search_items", item->GetName());
        if (!found && item->GetState() < SearchItem::kComplete) {
            // Pieces that arrived before the game stopped are put in place.
            int arrived = 0;
            for (const auto& piece : item->GetPieces()) {
                if (piece->GetState() == Piece::kInPlace ||
                    (piece->GetState() <= Piece::kSearchable &&
                     items::IsRecorded(id, "founded_pieces", piece->GetName()))) {
                    if (piece->GetState() != Piece::kInPlace) piece->PlaceOnItem();
                    ++arrived;
                }
            }
            item->SetArrived(arrived);
            if (!item->GetPieces().empty() && arrived == static_cast<int>(item->GetPieces().size())) {
                items::RecordFoundOn(id, "founded_search_items", item->GetName(), "");
                found = true;
            }
        }
        if (found) {
            CollectReleasedItemNow(item);
            CloseStripGap(i, 0.0f);
            RemoveSearchItemEntities(item);
            m_syncedFound = true;
            ++m_syncRemovals;
            m_searchItems.erase(m_searchItems.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    const size_t shown = std::min(m_searchItems.size(), static_cast<size_t>(SearchItem::ms_common.renderCount));
    for (size_t k = 0; k < shown; ++k) {
        if (m_searchItems[k]->GetState() == SearchItem::kHidden) m_searchItems[k]->Show();
    }
    // A copy: the end of a use reaches the scripts.
    const std::vector<std::shared_ptr<UsableItem>> usableItems = m_usableItems;
    for (const auto& usable : usableItems) {
        std::string state;
        if (!items::IsRecorded(id, "founded_usable_items", usable->GetName(), &state)) continue;
        if (!state.empty() && state != UsableItem::kUsePlaying) {
            // A state the game never writes. The use is taken as made only
            // when its panel item is gone: otherwise the item waits to be
            // used, and either way the location can still end.
            if (usable->GetState() == UsableItem::kDone) continue;
            const bool usedUp = PanelItemUsedUp(usable->GetInteractOnId());
            WarnAboutUseRecord(*usable, TextName(), state, usedUp);
            if (!usedUp) continue;
            state.clear();
        }
        m_syncedFound = true;
        // A use whose animation the game did not see end still ends here.
        if (state == UsableItem::kUsePlaying && usable->GetState() != UsableItem::kDone) {
            usable->FinishUse(id);
        } else {
            usable->SetState(UsableItem::kDone);
        }
        // The game stopped between the use's record and its item's: the item
        // still in the panel was used here.
        const std::shared_ptr<InteractiveItem> used = InteractiveItem::Find(usable->GetInteractOnId());
        if (used && used->GetState() != InteractiveItem::kUsedUp) used->SetState(InteractiveItem::kUsedUp);
    }
    for (size_t i = 0; i < m_interactiveItems.size();) {
        if (items::IsRecorded(id, "interactive_items_on_location", m_interactiveItems[i]->GetName())) {
            CompletePanelItem(id, *m_interactiveItems[i]);
            RemoveClickable(m_interactiveItems[i].get());
            m_syncedFound = true;
            ++m_syncRemovals;
            m_interactiveItems.erase(m_interactiveItems.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}
