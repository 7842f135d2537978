/*
 * Runs the items of the panel: loading them from scripts, picking them up, carrying them with the
 * pointer and flying them home. InitStaticResources must fill the slots before LoadItems places
 * items in them. SetState does the one-time work of entering a state, such as sounds, sprites,
 * saved records and cursor visibility, while Update does the movement in the held and flying
 * states. A click on a found item makes it the held one, and the user data keys
 * mouse_selection_type and mouse_selection_id tell the rest of the game what is held. A flight
 * that ends returns the item to the found state.
 */
#include "managers/resource_fields.h"
#include "screen_registry.h"

#include "common/common.h"
#include "process_state.h"
#include "crush.h"
#include "helpers/gfx/hgesprite.h"
#include "items/interactive_item/interactive_item.h"
#include "items/item_support.h"
#include "lua_support/fields.h"
#include "lua_support/guard.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "lua_support/table_keys.h"
#include "lua_support/text.h"
#include "managers/cursor_manager.h"
#include "user_data_lua_table_wrapper.h"

#include <algorithm>
#include <string>
#include <utility>

InteractiveItem::CommonData& InteractiveItem::ms_common = g_itemCommonData.panelItem;

namespace {

// One full turn in radians, added to the start angle of a flight home so that the item spins once
// on its way.
const float kFullTurn = 6.2831854820251465f;

void HideCursor(bool hide) {
    if (g_cursorManager != nullptr) g_cursorManager->Hide(hide);
}

const FieldSpecs kCommonKeys = {
    {"position_columns_pairs", FieldKind::kAny}, {"position_vertical_step", FieldKind::kNumber},
    {"back_sprite", FieldKind::kText},           {"hilight_sprite", FieldKind::kText},
    {"speed_move_to_panel", FieldKind::kNumber}, {"bad_click_effect", FieldKind::kText},
    {"empty_click_effect", FieldKind::kText},    {"select_click_effect", FieldKind::kText},
};

const FieldSpecs kItemKeys = {
    {"id", FieldKind::kText},
    {"contur_sprite", FieldKind::kText},
    {"founded_sprite", FieldKind::kText},
    {"with_mouse_sprite", FieldKind::kText},
    {"good_click_eff", FieldKind::kText},
    {"finish_moving_eff", FieldKind::kText},
};

// How the panel's common table is named in texts.
const char* const kCommonTable = "the panel's common table (g_interactive_items_common)";

}  // namespace

PanelItems& InteractiveItem::Panel() { return g_panelItems; }

// Holds the id of each item in the last loaded table, including items skipped as deleted. An id
// can therefore be declared while Find gives null for it.
std::vector<std::string>& InteractiveItem::DeclaredIds() { return g_itemCommonData.panelItemIds; }

bool InteractiveItem::IsDeclared(const std::string& id) {
    const std::vector<std::string>& ids = DeclaredIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Gives the first item with this name, or null. The shared pointer keeps the item alive for the
// caller even if the panel is cleared meanwhile.
std::shared_ptr<InteractiveItem> InteractiveItem::Find(const std::string& id) {
    for (const auto& item : Panel()) {
        if (item->GetName() == id) return item;
    }
    return nullptr;
}

// Expects the common table on top of the Lua stack and leaves it there. The settings are built in
// a local and copied to ms_common at the end, after the checks on slots, sprites, step and speed.
void InteractiveItem::InitStaticResources(lua_State* L) {
    lua_warn_about_fields(L, {&kCommonKeys}, kCommonTable);
    CommonData data;
    lua_getfield(L, -1, "position_columns_pairs");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        CRUSH("Can't init InteractiveItem::InitStaticResources: find \"g_interactive_items_common\" and add to it "
              "some thing like: \"position_columns_pairs = { {853, 220}, {928, 220}, },\"");
    }
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, -1, i);
        if (!lua_istable(L, -1)) {
            const std::string value = lua_value_description(L, -1);
            // Takes off both the bad element and the list, so the stack is back to the common
            // table before the failure is reported.
            lua_pop(L, 2);
            CRUSH("Not table in \"position_columns_pairs\" (element " + std::to_string(i) + " is " + value + ")");
        }
        lua_rawgeti(L, -1, 1);
        lua_rawgeti(L, -2, 2);
        // The two values were pushed in order, so x lies at -2 and y at -1. The pop that follows
        // removes both and the pair's own table, leaving the list on top for the next element.
        const hgeVector slot(static_cast<float>(lua_tonumber(L, -2)), static_cast<float>(lua_tonumber(L, -1)));
        lua_pop(L, 3);
        if (!items::IsFinite(slot.x) || !items::IsFinite(slot.y)) {
            lua_pop(L, 1);
            CRUSH("Not a pair of numbers in \"position_columns_pairs\" (element " + std::to_string(i) + ")");
        }
        data.slots.push_back(slot);
    }
    lua_pop(L, 1);
    // Without a slot no item has a place in the panel.
    if (data.slots.empty()) CRUSH("\"position_columns_pairs\" of \"g_interactive_items_common\" has no slot.");
    data.verticalStep = lua_get_field_float(L, "position_vertical_step", 64.0f);
    data.backSprite = lua_get_field_sprite(L, "back_sprite");
    data.hilightSprite = lua_get_field_sprite(L, "hilight_sprite");
    data.speedMoveToPanel = lua_get_field_float(L, "speed_move_to_panel", 320.0f);
    data.badClickEffect = lua_get_field_string(L, "bad_click_effect", "");
    data.emptyClickEffect = lua_get_field_string(L, "empty_click_effect", "");
    data.selectClickEffect = lua_get_field_string(L, "select_click_effect", "");
    // One of the two sprites is enough, as Render draws each only when it is present. The failure
    // text reads both fields again to show what the script really holds there.
    if (data.hilightSprite == nullptr && data.backSprite == nullptr) {
        lua_read_field(L, -1, "back_sprite");
        const std::string back = lua_value_description(L, -1);
        // The back_sprite value now lies on top of the table, so the table has moved down to -2.
        lua_read_field(L, -2, "hilight_sprite");
        const std::string hilight = lua_value_description(L, -1);
        lua_pop(L, 2);
        CRUSH("!ms_hilightSprite && !ms_backSprite: " + std::string(kCommonTable) +
              " names neither a back_sprite nor a hilight_sprite that is a sprite, and the panel's slots need one of "
              "them. (back_sprite is " + back + "; hilight_sprite is " + hilight + ")");
    }
    if (!items::IsFinite(data.verticalStep)) CRUSH("position_vertical_step must be a number.");
    if (!items::IsPositive(data.speedMoveToPanel)) {
        const FieldOwner owner(kCommonTable);
        CRUSH("speed_move_to_panel must be above 0." + lua_field_context(L, "speed_move_to_panel"));
    }
    ms_common = data;
}

// Fills the listed slots from first to last, then starts again one vertical step lower. With slots
// {853, 220} and {928, 220} and a step of 64, k = 3 gives slot 1 in row 1, which is (928, 284),
// and k = 4 gives (853, 348). The test for an empty list also keeps the modulo from dividing by 0.
hgeVector InteractiveItem::SlotPosition(unsigned k) {
    const auto& slots = ms_common.slots;
    if (slots.empty()) return hgeVector(0, 0);
    const unsigned n = static_cast<unsigned>(slots.size());
    const hgeVector& slot = slots[k % n];
    return hgeVector(slot.x, slot.y + static_cast<float>(k / n) * ms_common.verticalStep);
}

// Replaces the whole panel with the items of the table at stack index 1. The old items and
// declared ids are dropped first, so nothing carries over from an earlier load except what the
// user data has recorded.
void InteractiveItem::LoadItems(lua_State* L) {
    if (!lua_istable(L, 1)) CRUSH("not table.");
    if (ms_common.slots.empty()) {
        CRUSH("Can't init InteractiveItem::InitStaticResources: find \"g_interactive_items_common\" and add to it "
              "some thing like: \"position_columns_pairs = { {853, 220}, {928, 220}, },\"");
    }
    Panel().clear();
    DeclaredIds().clear();
    const int count = static_cast<int>(lua_objlen(L, 1));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, 1, i);
        if (!lua_istable(L, -1)) {
            const std::string value = lua_value_description(L, -1);
            lua_pop(L, 1);
            CRUSH("not table. (item " + std::to_string(i) + " of the panel's items is " + value + ")");
        }
        // An id must be a text: a number would stand for its digits.
        lua_getfield(L, -1, "id");
        // Stays empty for a missing id and for a text, and otherwise describes the wrong value.
        // The pop below relies on this: it removes just the id when the item goes on being read,
        // and the item's table as well when loading fails.
        const std::string idValue =
            lua_isnil(L, -1) || lua_type(L, -1) == LUA_TSTRING ? "" : lua_value_description(L, -1);
        lua_pop(L, idValue.empty() ? 1 : 2);
        if (!idValue.empty()) {
            CRUSH("id is not a text. (id of item " + std::to_string(i) + " of the panel's items is " + idValue + ")");
        }
        const std::string id = lua_get_field_string(L, "id", "");
        const FieldOwner owner("panel item '" + id + "'");
        lua_warn_about_fields(L, {&kItemKeys}, lua_field_owner());
        hgeSprite* contour = lua_get_field_sprite(L, "contur_sprite");
        hgeSprite* found = lua_get_field_sprite(L, "founded_sprite");
        hgeSprite* withMouse = lua_get_field_sprite(L, "with_mouse_sprite");
        const std::string good = lua_get_field_string(L, "good_click_eff", "");
        const std::string finish = lua_get_field_string(L, "finish_moving_eff", "");
        lua_pop(L, 1);
        // Done before the record is looked at, so that an item already used up still counts as
        // declared.
        DeclaredIds().push_back(id);
        std::string state;
        const bool recorded = items::IsRecorded("", "interactive_items", id, &state);
        if (recorded && state == "deleted") continue;
        auto item = std::make_shared<InteractiveItem>(id, contour, found, withMouse, good, finish);
        // The slot follows the place in the script's table, not the number of items kept so far.
        // If item 2 of 3 is deleted, item 3 still stands in the third slot and a gap remains.
        const hgeVector home = SlotPosition(static_cast<unsigned>(i - 1));
        // Must be set before SetState, because entering the found state moves the item to m_home.
        // An item with no record only gets its position here; its contour sprite is set when
        // SetState is called with kWanted or kNotWanted.
        item->m_home = home;
        item->SetPosition(home.x, home.y);
        // An item recorded on its way home was found: its twin has left the
        // location for good, so it must not come back as not found.
        if (recorded && (state == "founded" || state == "moving to menu")) item->SetState(kFound);
        Panel().push_back(item);
    }
}

// All three sprites are required, because PanelScale and Update use them without a null test. The
// failure text lists each missing key: without a contour and a held sprite it names
// "contur_sprite, with_mouse_sprite".
InteractiveItem::InteractiveItem(const std::string& id, hgeSprite* contour, hgeSprite* found, hgeSprite* withMouse,
                                 const std::string& goodClickEffect, const std::string& finishMovingEffect)
    : m_conturSprite(contour),
      m_foundedSprite(found),
      m_withMouseSprite(withMouse),
      m_goodClickEffect(goodClickEffect),
      m_finishMovingEffect(finishMovingEffect) {
    SetName(id);
    if (!m_conturSprite || !m_foundedSprite || !m_withMouseSprite) {
        std::string missing;
        const std::pair<const char*, hgeSprite*> sprites[] = {{"contur_sprite", m_conturSprite},
                                                              {"founded_sprite", m_foundedSprite},
                                                              {"with_mouse_sprite", m_withMouseSprite}};
        for (const auto& sprite : sprites) {
            if (sprite.second == nullptr) missing += std::string(missing.empty() ? "" : ", ") + sprite.first;
        }
        CRUSH("item with id '" + id + "' !m_conturSprite || !m_foundedSprite || !m_withMouseSprite is true: panel "
              "item '" + id + "' has no sprite for its " + missing + " (a missing key, or a name that is no sprite).");
    }
}

// Writes nothing when there is no current screen, since the record is filed under that screen's
// id.
void InteractiveItem::SaveState(const std::string& text) {
    if (!ScreenRegistry::GetCurrentScreen()) return;
    items::RecordFound("interactive_items", GetName(), text);
}

// Puts back everything that holding or flying may have changed: sprite, rotation, scale, position
// and hot spot. An item at rest therefore looks the same however it got there.
void InteractiveItem::ShowInSlot(hgeSprite* sprite) {
    SetSprite(sprite);
    SetRotation(0.0f);
    SetScale(1.0f);
    SetPosition(m_home.x, m_home.y);
    SetHotSpot(0.0f, 0.0f);
}

// The scale at which the held sprite's longer side equals the width of the found sprite. A found
// width of 64 and a held sprite of 128x96 give 0.5. It is the start of the pick-up and the end of
// the flight home, so that exchanging the sprites does not show as a jump in size.
float InteractiveItem::PanelScale() const {
    const float d = std::max(m_withMouseSprite->Width(), m_withMouseSprite->Height());
    return d > 0.0f ? m_foundedSprite->Width() / d : 1.0f;
}

// Each case reads what the previous state left behind, and m_state itself changes only at the end.
// Entering the same state again repeats its sounds and records, so call it for real changes.
void InteractiveItem::SetState(int state) {
    switch (state) {
        case kWanted:
        case kNotWanted:
            ShowInSlot(m_conturSprite);
            break;
        case kFound:
            items::PlayEffect(m_finishMovingEffect);
            ShowInSlot(m_foundedSprite);
            SaveState("founded");
            break;
        case kHeld: {
            items::PlayEffect(ms_common.selectClickEffect);
            HideCursor(true);
            SetRotation(0.0f);
            // Position, scale and hot spot are read before the sprite is exchanged and set again
            // afterwards, so the item stays where it was when Update begins the pick-up.
            const hgeVector position = GetPosition();
            const float scale = GetScale();
            const hgeVector hotSpot = GetHotSpot();
            SetSprite(m_withMouseSprite);
            SetPosition(position.x, position.y);
            SetScale(scale);
            SetHotSpot(hotSpot.x, hotSpot.y);
            break;
        }
        case kFlyingHome:
            HideCursor(false);
            // The flight starts from whatever the hold had reached, even in the middle of a
            // pick-up, so these values must be read before anything moves the item.
            m_flightStartScale = GetScale();
            m_flightStart = GetPosition();
            m_flightStartHotSpot = GetHotSpot();
            // The angle runs from here down to 0. A tilt of 0.1 starts at about 6.38, and in about
            // half of the flights the sign is turned so that the spin goes the other way.
            m_flightStartSpin = GetRotation() + kFullTurn;
            if (g_hge != nullptr && g_hge->Random_Int(0, 100) >= 50) m_flightStartSpin = -m_flightStartSpin;
            m_elapsed = 0.0f;
            // At a speed of 320, an item 640 away from home needs 2 seconds. One that is already
            // home gets 0, and the next Update ends its flight at once.
            m_flightTime = (m_home - m_flightStart).Magnitude() / ms_common.speedMoveToPanel;
            SaveState("moving to menu");
            break;
        case kUsedUp:
            items::PlayEffect(m_goodClickEffect);
            ClearStrategy();
            // LoadItems skips an item with this record, so a used-up item does not come back with
            // a later load.
            SaveState("deleted");
            HideCursor(false);
            break;
        default:
            break;
    }
    m_state = state;
}

// Picks up a found item and ignores the click in any other state. An item already held is sent
// home first, so that the user data names one held item at a time.
bool InteractiveItem::Click(float x, float y, bool) {
    if (m_state != kFound) return false;
    const std::string type = UserDataLuaTableWrapper::GetString("mouse_selection_type");
    const std::string held = UserDataLuaTableWrapper::GetString("mouse_selection_id");
    if (!type.empty() && !held.empty()) {
        const std::shared_ptr<InteractiveItem> other = Find(held);
        // Sending the other item home shows the cursor and holding this one hides it, so this has
        // to come before SetState(kHeld). In the reverse order the cursor would stay visible over
        // the held item.
        if (other) other->SetState(kFlyingHome);
        items::ClearHeldItem();
    }
    UserDataLuaTableWrapper::SetString("mouse_selection_type", "InteractiveItem");
    UserDataLuaTableWrapper::SetString("mouse_selection_id", GetName());
    // The distance from the pointer to the item's position, which Update shrinks to 0 so that the
    // item glides to the pointer.
    m_grabOffset = GetPosition() - hgeVector(x, y);
    m_flightTime = m_elapsed = 0.0f;
    SetState(kHeld);
    return true;
}

// Moves the item only while it is held or flying home; in the other states nothing changes. The
// result is false in every case.
bool InteractiveItem::Update(float dt) {
    if (m_state == kHeld) {
        m_elapsed += dt;
        float mx = 0.0f, my = 0.0f;
        if (g_hge != nullptr) g_hge->Input_GetMousePos(&mx, &my);
        const hgeVector mouse(mx, my);
        const float w = m_withMouseSprite->Width(), h = m_withMouseSprite->Height();
        // During the pick-up the item grows from its panel size to full size while its centre is
        // drawn to the pointer. At t = 0 the position is the pointer plus the grab offset, exactly
        // where the item was clicked.
        if (m_elapsed <= kPickUpTime) {
            const float t = m_elapsed / kPickUpTime;
            hgeVector half, offset;
            float scale = 1.0f;
            LerpClamped(hgeVector(0, 0), hgeVector(w / 2, h / 2), t, half);
            LerpClamped(m_grabOffset, hgeVector(0, 0), t, offset);
            LerpClampedFloat(PanelScale(), 1.0f, t, scale);
            // With a sprite of 100x100 the pick-up ends with a hot spot of (100, 100) at pointer +
            // (50, 50). Without tilt that puts the corner at pointer - (50, 50), the same as the
            // hot spot of (50, 50) at the pointer used below, so the change of branch is not seen.
            SetHotSpot(2 * half.x, 2 * half.y);
            const hgeVector position = mouse + half + offset;
            SetPosition(position.x, position.y);
            SetScale(scale);
        } else {
            SetScale(1.0f);
            SetPosition(mouse.x, mouse.y);
            SetHotSpot(w / 2, h / 2);
        }
        // The direction is set outright at each limit, not reversed. If a long step overshoots and
        // the next one does not yet bring the angle back inside, the swing still heads inward
        // instead of turning out again.
        if (m_swingAngle >= kSwingLimit) {
            m_swingSpeed = -kSwingSpeed;
        } else if (m_swingAngle <= -kSwingLimit) {
            m_swingSpeed = kSwingSpeed;
        }
        m_swingAngle += m_swingSpeed * dt;
        SetRotation(m_swingAngle);
        if (g_cursorManager != nullptr) g_cursorManager->SetHoverItem(this);
    } else if (m_state == kFlyingHome) {
        m_elapsed += dt;
        if (m_elapsed >= m_flightTime) {
            SetSprite(m_foundedSprite);
            // Entering the found state also replaces the "moving to menu" record with "founded"
            // and puts the item exactly in its slot.
            SetState(kFound);
        } else {
            // The flight time is above 0 here, since a time of 0 was caught by the test before.
            // The hot spot returns to (0, 0) along with the rest, so that the item arrives in the
            // form ShowInSlot gives it.
            const float t = m_elapsed / m_flightTime;
            hgeVector position, hotSpot;
            float scale = 1.0f, rotation = 0.0f;
            LerpClamped(m_flightStart, m_home, t, position);
            LerpClampedFloat(m_flightStartScale, PanelScale(), t, scale);
            LerpClampedFloat(m_flightStartSpin, 0.0f, t, rotation);
            LerpClamped(m_flightStartHotSpot, hgeVector(0, 0), t, hotSpot);
            SetHotSpot(hotSpot.x, hotSpot.y);
            SetRotation(rotation);
            SetScale(scale);
            SetPosition(position.x, position.y);
        }
    }
    return false;
}

// The slot's sprite is drawn first and lies under the item: the highlight for a wanted item, the
// back for a found one. A held or flying item gets neither, so they do not travel with it.
void InteractiveItem::Render() {
    const hgeVector position = GetPosition();
    if (m_state == kWanted && ms_common.hilightSprite != nullptr) ms_common.hilightSprite->Draw(position.x, position.y);
    if (m_state == kFound && ms_common.backSprite != nullptr) ms_common.backSprite->Draw(position.x, position.y);
    Entity::Render();
}
