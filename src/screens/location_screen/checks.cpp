// What a location refuses as it loads, after its items are made: content
// that could never be finished, and items that could never be clicked.
#include "common/common.h"
#include "crush.h"
#include "gui_common_controls/post_render.h"
#include "helpers/gfx/hgesprite.h"
#include "items/coin.h"
#include "items/interactive_item/interactive_item.h"
#include "items/interactive_item/interactive_item_on_location.h"
#include "items/search_item/piece.h"
#include "items/search_item/search_item.h"
#include "items/usable_item.h"
#include "lua_support/fields.h"
#include "lua_support/guard.h"
#include "lua_support/lua_call.h"
#include "lua_support/text.h"
#include "screens/location_screen/location_screen.h"

#include <algorithm>
#include <sstream>

namespace {

// The location's picture: the screen, in its pixels.
const float kPictureWidth = 1024.0f;
const float kPictureHeight = 768.0f;

std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// What a panel id that the panel does not declare is missing for: a panel
// of no item at all has not been loaded before the location.
std::string PanelNote() {
    return InteractiveItem::DeclaredIds().empty()
               ? "; no panel item is declared: hge.load_interactive_items comes before the locations"
               : "";
}

}  // namespace

void LocationScreen::CheckOnAllFound(lua_State* L) {
    // The location's script has run: the function it names is defined by
    // now, in it or in a script it ran, or the location could never finish.
    lua_read_field(L, LUA_GLOBALSINDEX, m_onAllFound.c_str());
    const bool function = lua_isfunction(L, -1);
    const std::string value = lua_value_description(L, -1);
    lua_pop(L, 1);
    if (!function) {
        CRUSH("on_all_found names no function. (global '" + m_onAllFound + "' is " + value + "; " + TextName() + ")");
    }
}

void LocationScreen::CheckPieceUsableItems() {
    for (const auto& item : m_searchItems) {
        for (const auto& piece : item->GetPieces()) {
            const std::string& usableId = piece->GetUsableItemId();
            if (usableId.empty()) continue;
            const bool known = std::any_of(m_usableItems.begin(), m_usableItems.end(),
                                           [&](const auto& usable) { return usable->GetName() == usableId; });
            if (!known) {
                CRUSH("can't find usable item by id: " + usableId + " for search item with id: " + item->GetName() +
                      " (usable_item_id of piece '" + piece->GetName() + "' on " + TextName() + ")");
            }
        }
    }
}

void LocationScreen::CheckItemLinks() {
    const std::string location = TextName();
    if (m_coins.empty() && m_searchItems.empty() && m_interactiveItems.empty() && m_usableItems.empty()) {
        CRUSH(location + " has no items: no coins, search_items, interactive_items or usable_items were loaded "
              "(each list needs its common data table).");
    }
    for (const auto& item : m_searchItems) {
        const std::string& twinId = item->GetInteractiveItemId();
        if (twinId.empty()) continue;
        const std::string where = " (interactive_item_on_location_id of search item '" + item->GetName() + "' on " +
                                  location + " is '" + twinId + "')";
        // The screen takes these words for the kinds of its own events.
        if (twinId == "coin" || twinId == "search_item" || twinId == "usable_item" ||
            twinId == "interactive_item_on_location") {
            CRUSH("interactive_item_on_location_id names an event kind, not an interactive item." + where);
        }
        const bool known = std::any_of(m_interactiveItems.begin(), m_interactiveItems.end(),
                                       [&](const auto& twin) { return twin->GetName() == twinId; });
        if (!known) CRUSH("interactive_item_on_location_id names no interactive item of the location." + where);
    }
    // The panel ids are checked against what the episode's panel declares,
    // not what it loaded: an item used up is not loaded again, and a
    // location that names it is still sound.
    for (const auto& twin : m_interactiveItems) {
        const std::string& panelId = twin->GetPanelId();
        if (InteractiveItem::IsDeclared(panelId)) continue;
        CRUSH("id_for_episode names no panel item of the episode. (id_for_episode of interactive item '" +
              twin->GetName() + "' on " + location + " is " + (panelId.empty() ? "empty" : "'" + panelId + "'") +
              PanelNote() + ")");
    }
    for (const auto& usable : m_usableItems) {
        const std::string of = " of usable item '" + usable->GetName() + "' on " + location;
        const std::string& panelId = usable->GetInteractOnId();
        // No panel item is ever used on an item of no interact-on id.
        if (panelId.empty()) {
            CRUSH("interact_on_id names no panel item. (interact_on_id" + of + " is empty)");
        }
        // An item that waits for itself is never done.
        for (const std::string& name : usable->GetPrerequisites()) {
            if (name == usable->GetName()) {
                CRUSH("prev_click_on_items names the item itself. (prev_click_on_items" + of + " holds '" + name +
                      "')");
            }
        }
        if (!InteractiveItem::IsDeclared(panelId)) {
            CRUSH("interact_on_id names no panel item of the episode. (interact_on_id" + of + " is '" + panelId + "'" +
                  PanelNote() + ")");
        }
    }
}

void LocationScreen::CheckPostRender() {
    for (const auto& control : GetControlIds()) {
        if (dynamic_cast<::PostRender*>(GetGui()->FindControl(control.second)) != nullptr) return;
    }
    CRUSH(TextName() + " has items but no post_render control to draw them: its items and the panel would never be "
          "seen. Add { kind = \"post_render\", id = ..., rect = { 0, 0, 1, 1 } } to its controls.");
}

void LocationScreen::CheckOnPicture(const hgeSprite* sprite, const hgeVector& position, float scale,
                                    float rotation, const char* part) {
    if (sprite == nullptr) return;
    float hotX = 0.0f, hotY = 0.0f;
    sprite->HotSpot(&hotX, &hotY);
    // The corners as the sprite is drawn: its hot spot at the position,
    // scaled and turned about it.
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    bool first = true;
    for (const float x : {0.0f, sprite->Width()}) {
        for (const float y : {0.0f, sprite->Height()}) {
            const hgeVector corner =
                position + RotatePoint(hgeVector(0, 0), hgeVector(x - hotX, y - hotY) * scale, rotation);
            left = first ? corner.x : std::min(left, corner.x);
            right = first ? corner.x : std::max(right, corner.x);
            top = first ? corner.y : std::min(top, corner.y);
            bottom = first ? corner.y : std::max(bottom, corner.y);
            first = false;
        }
    }
    if (right > 0.0f && left < kPictureWidth && bottom > 0.0f && top < kPictureHeight) return;
    // The common offset moves every item: it may be what puts this one out.
    const hgeVector& offset = Coin::ms_common.fieldOffset;
    const std::string offsetText = offset.x == 0.0f && offset.y == 0.0f
                                       ? std::string()
                                       : " Its position includes field_offset {" + Number(offset.x) + ", " +
                                             Number(offset.y) + "} of coin_common_data, added to every item.";
    CRUSH(lua_field_owner() + " lies outside the location's picture (" + Number(kPictureWidth) + " x " +
          Number(kPictureHeight) + ") and can never be clicked: " + part + " spans x " + Number(left) + " to " +
          Number(right) + ", y " + Number(top) + " to " + Number(bottom) + "." + offsetText);
}
