/*
 * Handles scene objects that wait for the player to use a held item on them. Load fills one from
 * its Lua table; while idle it blinks its highlight from time to time and shows it under the
 * mouse. Click accepts the matching held item, records the use as playing and starts the
 * animations, and Update then carries the item to kDone, runs the Lua callback and records the use
 * as finished. FinishUse reaches the same end without playing. LoadCommonData has to run before
 * items are built, because the constructor copies the blink delay from the shared settings.
 */
#include "items/usable_item.h"

#include "common/common.h"
#include "common/log_warning.h"
#include "process_state.h"
#include "crush.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/values/hgecolor.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/gfx/hgesprite.h"
#include "managers/resource_fields.h"
#include "screen_registry.h"
#include "iscreen.h"
#include "items/interactive_item/interactive_item.h"
#include "items/item_location.h"
#include "items/item_support.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "lua_support/table_keys.h"
#include "lua_support/text.h"
#include "user_data_lua_table_wrapper.h"

#include <cmath>
#include <utility>

UsableItem::CommonData& UsableItem::ms_common = g_itemCommonData.usableItem;

namespace {

const float kTwoPi = 6.2831854820251465f;

const FieldSpecs kCommonKeys = {
    {"particles", FieldKind::kText},
    {"time_before_next_blink", FieldKind::kNumber},
    {"time_before_next_blink_base", FieldKind::kNumber},
    {"time_for_blink", FieldKind::kNumber},
    {"blink_factor", FieldKind::kNumber},
    {"gears_for_cursor_anim", FieldKind::kText},
    {"gears_for_cursor_offset", FieldKind::kAny},
    {"usable_item_clicked_event_name", FieldKind::kText},
};

const FieldSpecs kItemKeys = {
    {"id", FieldKind::kText},
    {"position", FieldKind::kAny},
    {"layer", FieldKind::kNumber},
    {"interact_on_id", FieldKind::kText},
    {"front_anim", FieldKind::kText},
    {"back_anim", FieldKind::kText},
    {"back_layer", FieldKind::kNumber},
    {"highlight", FieldKind::kText},
    {"highlight_pos", FieldKind::kAny},
    {"sound_effect", FieldKind::kText},
    {"lua_call_back_handler", FieldKind::kText},
    {"prev_click_on_items", FieldKind::kTable},
    {"properties", FieldKind::kTable},
};

}  // namespace

// The values are gathered in a local and copied to ms_common after the checks, unlike the search
// item settings, which are stored first.
void UsableItem::LoadCommonData(lua_State* L) {
    lua_warn_about_fields(L, {&kCommonKeys}, lua_field_owner());
    CommonData data;
    data.particles = lua_get_field_particles(L, "particles", nullptr);
    lua_warn_if_names_nothing(L, "particles", "particle system", data.particles != nullptr);
    data.timeBeforeNextBlink = lua_get_field_float(L, "time_before_next_blink", 5.0f);
    data.timeBeforeNextBlinkBase = lua_get_field_float(L, "time_before_next_blink_base", 15.0f);
    data.timeForBlink = lua_get_field_float(L, "time_for_blink", 1.0f);
    data.blinkFactor = lua_get_field_float(L, "blink_factor", 2.0f);
    data.gearsAnimation = lua_get_field_animation(L, "gears_for_cursor_anim");
    lua_warn_if_names_nothing(L, "gears_for_cursor_anim", "animation", data.gearsAnimation != nullptr);
    // The gears animation belongs to the shared settings and not to one item, so it is started
    // here once; items then advance and draw it.
    if (data.gearsAnimation != nullptr) data.gearsAnimation->Start();
    data.gearsOffset = lua_get_field_vector(L, "gears_for_cursor_offset", hgeVector(32, 32));
    data.clickedEvent = lua_get_field_string(L, "usable_item_clicked_event_name", "");
    // Times must be finite and not negative. The blink factor may be negative, because BlinkAlpha
    // takes a cosine, which gives the same value for either sign.
    const std::pair<const char*, bool> values[] = {
        {"time_before_next_blink", items::IsFinite(data.timeBeforeNextBlink) && data.timeBeforeNextBlink >= 0.0f},
        {"time_before_next_blink_base",
         items::IsFinite(data.timeBeforeNextBlinkBase) && data.timeBeforeNextBlinkBase >= 0.0f},
        {"time_for_blink", items::IsFinite(data.timeForBlink) && data.timeForBlink >= 0.0f},
        {"blink_factor", items::IsFinite(data.blinkFactor)},
        {"gears_for_cursor_offset", items::IsFinite(data.gearsOffset.x) && items::IsFinite(data.gearsOffset.y)},
    };
    for (const auto& value : values) {
        if (!value.second) {
            CRUSH("usable_items_common_data holds a negative time or a value that is not a number." +
                  lua_field_context(L, value.first));
        }
    }
    ms_common = data;
}

UsableItem::UsableItem()
    : m_blinkDelay(ms_common.timeBeforeNextBlink), m_blinkRepeat(ms_common.timeBeforeNextBlink) {}

UsableItem::~UsableItem() = default;

// Expects the item's table on top of the Lua stack. The front animation and the highlight are
// required; the back animation is optional, and without it no back entity is made.
void UsableItem::Load(lua_State* L, const std::string& locationName) {
    const std::string id = lua_get_field_string(L, "id", "no id");
    const FieldOwner scope("usable item '" + id + "' on location '" + locationName + "'");
    lua_warn_about_fields(L, {&kItemKeys}, lua_field_owner());
    SetName(id);
    const hgeVector position = lua_get_field_vector(L, "position", hgeVector(0, 0));
    const int layer = lua_get_field_int(L, "layer", 0);
    m_interactOnId = lua_get_field_string(L, "interact_on_id", "");
    m_frontAnimation = lua_get_field_animation(L, "front_anim");
    if (m_frontAnimation == nullptr) {
        CRUSH("Can't load front_anim for item with id '" + id + "' on location :" + locationName + "." +
              lua_field_context(L, "front_anim"));
    }
    m_backAnimation = lua_get_field_animation(L, "back_anim");
    lua_warn_if_names_nothing(L, "back_anim", "animation", m_backAnimation != nullptr);
    // Without a value of its own the back part gets the layer number after the front's: 6 for an
    // item on layer 5.
    const int backLayer = lua_get_field_int(L, "back_layer", layer + 1);
    hgeSprite* highlight = lua_get_field_sprite(L, "highlight");
    if (highlight == nullptr) {
        CRUSH("Can't load highlight for Usable Item with id '" + id + "' on location :" + locationName + "." +
              lua_field_context(L, "highlight"));
    }
    // The item takes its own copy of the sprite, because Render changes its tint; on the loaded
    // sprite, that would show wherever else it is drawn.
    m_highlight = std::make_shared<hgeSprite>(*highlight);
    m_highlightOffset = lua_get_field_vector(L, "highlight_pos", hgeVector(0, 0));
    m_soundEffect = lua_get_field_string(L, "sound_effect", "");
    m_luaCallback = lua_get_field_string(L, "lua_call_back_handler", "");
    lua_getfield(L, -1, "prev_click_on_items");
    if (lua_istable(L, -1)) {
        // Lua lists count from 1. Each entry is pushed and popped within its turn, so the list is
        // on top again for the next lua_rawgeti.
        const int count = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, -1, i);
            std::string name;
            if (lua_value_text(L, -1, name)) {
                m_prerequisites.push_back(name);
            } else {
                LogWarning("entry " + std::to_string(i) + " of 'prev_click_on_items' of " + lua_field_owner() +
                           " is " + lua_value_description(L, -1) + ", not the id of a usable item: it is ignored.");
            }
            lua_pop(L, 1);
        }
    }
    // Pops the field whether or not it was a table, which brings the item's own table back to the
    // top for LoadProperties.
    lua_pop(L, 1);
    LoadProperties(L);
    if (!items::IsFinite(position.x) || !items::IsFinite(position.y) || !items::IsFinite(m_highlightOffset.x) ||
        !items::IsFinite(m_highlightOffset.y)) {
        CRUSH("position of usable item with id '" + id + "' on location :" + locationName + " is not a number.");
    }
    SetAnimation(m_frontAnimation);
    // Shown on its first frame until used: it plays only from the use on.
    if (hgeAnimation* shown = GetAnimation()) {
        shown->ShowFrame(0);
    }
    SetPosition(position.x, position.y);
    SetLayer(layer);
    // The back part is an entity of its own so that it can have its own layer. Click starts it and
    // Update advances it along with the front, but Render here does not draw it.
    if (m_backAnimation != nullptr) {
        m_backEntity = std::make_shared<Entity>();
        m_backEntity->SetName(id + "_back");
        m_backEntity->SetAnimation(m_backAnimation);
        m_backEntity->SetPosition(position.x, position.y);
        m_backEntity->SetLayer(backLayer);
    }
}

// Scale 1 and rotation 0 match the way Render draws the highlight, so the test covers what is
// shown even if the item itself is scaled or turned.
bool UsableItem::IsOnHighlight(float x, float y) const {
    const hgeVector at = GetPosition() + m_highlightOffset;
    return IsPointOnSprite(hgeVector(x, y), m_highlight.get(), at, 1.0f, 0.0f);
}

// Covers more than Click accepts: a point on the animation but off the highlight is a hit here,
// yet Click returns false for it.
bool UsableItem::HitTest(float x, float y) {
    if (m_state == kDone) return false;
    if (IsOnHighlight(x, y)) return true;
    return IsPointOnAnimationFrame(hgeVector(x, y), GetAnimation(), GetPosition(), GetScale(), GetRotation());
}

bool UsableItem::IsBlocked() const { return IsBlockedUsableItem(m_location, m_prerequisites); }

// Blocked means that a listed item is on the location and not yet done; one whose animation is
// still playing blocks too. With "a" done and "b" idle, the list {a, b} blocks. A name that no
// item on the location has is passed over, and without a location nothing blocks.
bool UsableItem::IsBlockedUsableItem(const ItemLocation* location, const std::vector<std::string>& prerequisites) {
    if (location == nullptr) return false;
    for (const std::string& name : prerequisites) {
        for (const auto& usable : location->GetUsableItems()) {
            if (usable->GetName() == name && usable->GetState() != kDone) return true;
        }
    }
    return false;
}

// Returns true only when the held item is used. A wrong item, or the right one while prerequisites
// are open, gives the bad click effect and stays held. An empty hand also dispatches an event, so
// that others can react to it.
bool UsableItem::Click(float x, float y, bool) {
    if (!IsOnHighlight(x, y) || m_state != kIdle) return false;
    const std::string held = UserDataLuaTableWrapper::GetString("mouse_selection_id");
    // An item with no interact-on id takes nothing: nothing held never matches it.
    if (!held.empty() && held == m_interactOnId) {
        if (IsBlocked()) {
            items::PlayEffect(InteractiveItem::ms_common.badClickEffect);
            return false;
        }
        items::PlayEffect(m_soundEffect);
        if (ms_common.particles != nullptr) {
            m_particles = std::make_shared<hgeParticleSystem>(*ms_common.particles);
            float w = 0.0f, h = 0.0f;
            if (m_frontAnimation != nullptr) {
                w = m_frontAnimation->Width();
                h = m_frontAnimation->Height();
            }
            const hgeVector position = GetPosition();
            // Starts the particles at the middle of the front animation: for one of 100 by 60 at
            // (200, 300), that is (250, 330).
            m_particles->StartAt(position.x + w / 2, position.y + h / 2);
        }
        // Leaving kIdle before the event goes out makes Click refuse a second use from within a
        // handler.
        m_state = kAnimating;
        if (hgeAnimation* shown = GetAnimation()) shown->Start();
        if (m_backEntity != nullptr) {
            if (hgeAnimation* back = m_backEntity->GetAnimation()) back->Start();
        }
        if (!ms_common.clickedEvent.empty()) items::Dispatch(ms_common.clickedEvent, GetName(), this);
        // The use is recorded before its item is recorded as used up: a game
        // stopped between the two records finds the use, and Sync uses the
        // item up then, where the other order would leave the item gone and
        // this item never used.
        items::RecordFound("founded_usable_items", GetName(), kUsePlaying);
        if (!m_interactOnId.empty()) {
            if (std::shared_ptr<InteractiveItem> item = InteractiveItem::Find(m_interactOnId)) {
                item->SetState(InteractiveItem::kUsedUp);
            }
        }
        items::ClearHeldItem();
        return true;
    }
    if (!held.empty()) {
        items::PlayEffect(InteractiveItem::ms_common.badClickEffect);
        return false;
    }
    items::Dispatch("LOC_EMPTY_USABLEITEM_CLICK", GetName(), this);
    items::PlayEffect(InteractiveItem::ms_common.badClickEffect);
    return false;
}

// Without alsoRepeat just the coming wait changes: a delay of 2 with a repeat of 5 gives one wait
// of 2 seconds, then waits of 5 again.
void UsableItem::SetBlinkDelay(float seconds, bool alsoRepeat) {
    m_blinkDelay = seconds;
    if (alsoRepeat) m_blinkRepeat = seconds;
}

// The speed is chosen so that blink_factor is the number of pulses in one blink: a factor of 2
// over 1 second gives about 12.57 radians per second, two full turns. Switching off leaves the
// time and the delay as they are.
void UsableItem::SetBlinking(bool blinking) {
    m_blinking = blinking;
    if (!blinking) return;
    // A blink of no length has no pulses (and no speed to divide by).
    m_blinkSpeed = ms_common.timeForBlink > 0.0f ? ms_common.blinkFactor * kTwoPi / ms_common.timeForBlink : 0.0f;
    m_blinkTime = ms_common.timeForBlink;
}

// Alpha swings between 0 and 1 as m_blinkTime runs down to 0. With 2 pulses in 1 second it is 0 at
// 1.0, 1 at 0.75, 0 at 0.5, 1 at 0.25 and 0 at the end. The end is transparent for any factor, but
// a factor that is not whole starts part-way: 1.5 begins at full alpha.
float UsableItem::BlinkAlpha() const { return 0.5f - 0.5f * std::cos(m_blinkSpeed * m_blinkTime); }

// Setting kDone also puts both animations on their last frame, the look of a used item. Nothing is
// recorded, dispatched or called back, so this suits restoring an item as well; FinishUse adds
// those steps.
void UsableItem::SetState(int state) {
    if (state == kDone) {
        if (hgeAnimation* shown = GetAnimation()) shown->ShowFrame(shown->FrameCount() - 1);
        if (m_backEntity != nullptr) {
            if (hgeAnimation* back = m_backEntity->GetAnimation()) back->ShowFrame(back->FrameCount() - 1);
        }
    }
    m_state = state;
}

// The event goes out before the Lua callback, and also when there is no callback. The callback
// gets the item's name and its results are dropped. lua_call is unprotected, so an error in the
// script passes up to whatever protected call encloses this one.
void UsableItem::OnAnimationFinished() {
    items::Dispatch("USABLE_ITEM_ANIMATION_FINISH", "", this);
    if (m_luaCallback.empty()) return;
    lua_State* L = g_luaState;
    lua_getglobal(L, m_luaCallback.c_str());
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        CRUSH("can't find global function by name:" + m_luaCallback + " (lua_call_back_handler of usable item '" +
              GetName() + "')");
    }
    lua_pushstring(L, GetName().c_str());
    lua_call(L, 1, 0);
}

// An idle item alternates between waiting and blinking: a delay of 5 and a blink of 1 second start
// a blink about every 6 seconds. A playing item ends when its animation has stopped and its
// particles are gone; a done item does nothing.
bool UsableItem::Update(float dt) {
    if (m_state == kIdle) {
        if (!m_blinking) {
            m_blinkDelay -= dt;
            if (m_blinkDelay <= 0.0f) {
                m_blinkDelay = m_blinkRepeat;
                SetBlinking(true);
            }
            if (ms_common.gearsAnimation != nullptr) ms_common.gearsAnimation->Advance(dt);
        } else {
            m_blinkTime -= dt;
            if (m_blinkTime <= 0.0f) {
                m_blinkTime = 0.0f;
                m_blinkDelay = m_blinkRepeat;
                m_blinking = false;
            }
        }
    } else if (m_state == kAnimating) {
        Entity::Update(dt);
        if (m_particles) m_particles->Tick(dt);
        if (m_backEntity) m_backEntity->Update(dt);
        const hgeAnimation* shown = GetAnimation();
        if (shown == nullptr || !shown->IsRunning()) {
            if (m_particles) {
                // Stops new particles and leaves the item in kAnimating while old ones live. Later
                // updates come back here and go on ticking them until none is left.
                m_particles->info.nEmission = 0;
                if (m_particles->AliveCount() > 0) return false;
            }
            // The state is set before the callback, so a script that runs there finds this item
            // done and no longer blocking others. The final record comes after it and replaces the
            // kUsePlaying value that Click wrote under the same name.
            m_state = kDone;
            OnAnimationFinished();
            items::RecordFound("founded_usable_items", GetName(), "");
            items::TellScreen(this, "usable_item", "");
            // These two items are told apart by id alone, so renaming either would make it send
            // the click check like the others.
            if (GetName() != "loc_quest_21" && GetName() != "loc_quest_62") {
                items::TellScreen(this, "", "check_if_user_can_click_any_item");
            }
        }
    }
    return false;
}

// Ends a use without playing it, in the same order as Update: state, callback, record. The record
// goes to the screen named by the caller, and the screen messages that Update sends are left out.
void UsableItem::FinishUse(const std::string& screenId) {
    SetState(kDone);
    OnAnimationFinished();
    items::RecordFoundOn(screenId, "founded_usable_items", GetName(), "");
}

// Plays the animation out through Update, so the callback and the records happen as in normal
// play. If the steps run out first, the item stays in kAnimating.
void UsableItem::Settle(float dt, float limit) {
    const items::SettleRun run = items::SettleRunFor(dt, limit);
    for (long n = 0; m_state == kAnimating && n < run.steps; ++n) Update(run.step);
}

void UsableItem::Render() {
    Entity::Render();
    if (m_state == kIdle) {
        const hgeVector at = GetPosition() + m_highlightOffset;
        float mx = 0.0f, my = 0.0f;
        if (g_hge != nullptr) g_hge->Input_GetMousePos(&mx, &my);
        const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
        // An open dialog hides the highlight under the mouse but not the blinking below.
        if (IsOnHighlight(mx, my) && !(screen && screen->HasOpenDialogs())) {
            m_highlight->SetTint(0xFFFFFFFF);
            m_highlight->Draw(at.x, at.y);
            // The gears follow the mouse when the hand is empty and no prerequisite is open, the
            // cases in which Click would not refuse the item for being blocked.
            if (ms_common.gearsAnimation != nullptr &&
                UserDataLuaTableWrapper::GetString("mouse_selection_id").empty() && !IsBlocked()) {
                ms_common.gearsAnimation->Draw(mx + ms_common.gearsOffset.x, my + ms_common.gearsOffset.y);
            }
        }
        if (m_blinking) {
            // The hover and the blink share one sprite, so each sets the tint before it draws;
            // otherwise the hover would show with the alpha left by the last blink.
            m_highlight->SetTint(hgeFloatColor(1.0f, 1.0f, 1.0f, BlinkAlpha()).ToARGB());
            m_highlight->Draw(at.x, at.y);
        }
    } else if (m_state == kAnimating) {
        // Drawn after Entity::Render, so the particles lie over the animation.
        if (m_particles) m_particles->Draw();
    }
}
