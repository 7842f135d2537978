/*
 * Loads the settings that all coins share and takes each coin one way through its states, from the
 * field through flight and landing to finished. Click starts the flight, Update moves the coin
 * along a straight line, Land pays out, and Update then waits for the trail before it tells the
 * screen. LoadCommonData has to run before the first coin is made, because coins read the shared
 * settings whenever they need them and keep no copy.
 */
#include "items/coin.h"

#include "common/common.h"
#include "process_state.h"
#include "crush.h"
#include "helpers/particles/hgeparticle.h"
#include "items/item_support.h"
#include "items/trail.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "lua_support/table_keys.h"
#include "managers/resource_fields.h"
#include "user_data_lua_table_wrapper.h"

Coin::CommonData& Coin::ms_common = g_itemCommonData.coin;

namespace {

// The names must match those read in LoadCommonData letter for letter, including
// "destenation_position".
const FieldSpecs kCommonKeys = {
    {"particle_system", FieldKind::kText},
    {"click_effect", FieldKind::kText},
    {"finish_moving_effect", FieldKind::kText},
    {"destenation_position", FieldKind::kAny},
    {"field_offset", FieldKind::kAny},
    {"coin_fly_animation", FieldKind::kText},
    {"moving_speed", FieldKind::kNumber},
    {"fire_event_on_coin_finish_move", FieldKind::kText},
    {"fire_event_on_coin_clicked", FieldKind::kText},
};

}  // namespace

void Coin::LoadCommonData(lua_State* L) {
    lua_warn_about_fields(L, {&kCommonKeys}, lua_field_owner());
    // Filled and checked locally, then assigned in one step at the end, so a load that fails
    // leaves the earlier settings whole.
    CommonData data;
    data.particles = lua_get_field_particles(L, "particle_system", nullptr);
    if (data.particles == nullptr) {
        CRUSH("can't load particle_system for Coins. look at coin_common_data." +
              lua_field_context(L, "particle_system"));
    }
    data.clickEffect = lua_get_field_string(L, "click_effect", "");
    data.finishMovingEffect = lua_get_field_string(L, "finish_moving_effect", "");
    data.destination = lua_get_field_vector(L, "destenation_position", hgeVector(0, 0));
    data.fieldOffset = lua_get_field_vector(L, "field_offset", hgeVector(0, 0));
    data.flyAnimation = lua_get_field_animation(L, "coin_fly_animation");
    data.movingSpeed = lua_get_field_float(L, "moving_speed", 400.0f);
    if (data.flyAnimation == nullptr) {
        CRUSH("can't load coin_fly_animation for Coins. look at coin_common_data." +
              lua_field_context(L, "coin_fly_animation"));
    }
    data.finishMoveEvent = lua_get_field_string(L, "fire_event_on_coin_finish_move", "");
    data.clickedEvent = lua_get_field_string(L, "fire_event_on_coin_clicked", "");
    // A flight needs a speed, and the screen adds the offset to positions.
    if (!items::IsPositive(data.movingSpeed)) {
        CRUSH("moving_speed of coin_common_data must be above 0." + lua_field_context(L, "moving_speed"));
    }
    if (!items::IsFinite(data.destination.x) || !items::IsFinite(data.destination.y) ||
        !items::IsFinite(data.fieldOffset.x) || !items::IsFinite(data.fieldOffset.y)) {
        CRUSH("destenation_position and field_offset of coin_common_data must be numbers." + lua_owner_context());
    }
    ms_common = data;
}

Coin::Coin() {
    // The landing event may be empty when the settings load, but no coin can be made without it,
    // since Land dispatches it unconditionally. The clicked event stays optional.
    if (ms_common.particles == nullptr || ms_common.flyAnimation == nullptr || ms_common.finishMoveEvent.empty()) {
        CRUSH("coin_common_data not initialized.");
    }
}

// Defined here, where hgeParticleSystem is a complete type, as the unique_ptr member needs for
// deletion.
Coin::~Coin() = default;

bool Coin::Click(float x, float y, bool) {
    // The state test makes a second click on a flying or landed coin do nothing, so a coin pays
    // only once. A selection held by the mouse blocks the click as well.
    if (m_state != kOnField || !UserDataLuaTableWrapper::GetString("mouse_selection_type").empty() ||
        !Entity::HitTest(x, y)) {
        return false;
    }
    items::PlayEffect(ms_common.clickEffect);
    m_start = GetPosition();
    // A coin 800 units away at the default speed of 400 flies for 2 seconds; the time is fixed
    // here for the whole flight.
    m_flightTime = (ms_common.destination - m_start).Magnitude() / ms_common.movingSpeed;
    m_elapsed = 0.0f;
    SetAnimation(ms_common.flyAnimation);
    SetPosition(m_start.x, m_start.y);
    SetLayer(128);
    m_state = kFlying;
    if (ms_common.particles != nullptr) {
        // Each coin flies with its own copy, so moving or stopping its trail leaves the shared
        // system and other coins alone.
        m_particles = std::make_unique<hgeParticleSystem>(*ms_common.particles);
        m_particles->StartAt(m_start.x, m_start.y);
    }
    // Without a clicked event the coin is not added to "coins_founded" either.
    if (!ms_common.clickedEvent.empty()) {
        UserDataLuaTableWrapper::SetInt("coins_founded",
                                        items::AddSaturated(UserDataLuaTableWrapper::GetInt("coins_founded"), 1), 1);
        items::Dispatch(ms_common.clickedEvent, GetName(), this);
    }
    return true;
}

void Coin::Land() {
    // Stops new particles only; those already in the air fade while Update waits in kLanded.
    if (m_particles) m_particles->info.nEmission = 0;
    ClearStrategy();
    items::PlayEffect(ms_common.finishMovingEffect);
    // The price is added before the event goes out, so its handlers find the new sum.
    UserDataLuaTableWrapper::SetInt("money", items::AddSaturated(UserDataLuaTableWrapper::GetInt("money"), m_price),
                                    m_price);
    items::Dispatch(ms_common.finishMoveEvent, GetName(), nullptr);
    items::RecordFound("founded_coins", GetName(), "");
    m_state = kLanded;
}

bool Coin::Update(float dt) {
    Entity::Update(dt);
    if (m_state == kFlying) {
        m_elapsed += dt;
        // A coin clicked exactly at the destination has a flight time of 0 and lands here on the
        // next update, which keeps the division below from meeting a zero.
        if (m_elapsed >= m_flightTime) {
            Land();
        } else {
            hgeVector position;
            // The fraction stays below 1 here: 0.5 s into a 2 s flight gives 0.25, a quarter of
            // the way.
            LerpClamped(m_start, ms_common.destination, m_elapsed / m_flightTime, position);
            SetPosition(position.x, position.y);
            if (m_particles) {
                m_particles->Tick(dt);
                m_particles->MoveOrigin(position.x, position.y, false);
            }
        }
    } else if (m_state == kLanded) {
        if (!items::TrailDiedOut(m_particles, dt)) return false;
        // Changed before the screen is told, so that the message goes out once.
        m_state = kFinished;
        items::TellScreen(this, "coin", "");
    }
    return false;
}

void Coin::Render() {
    // Drawn first, so the trail lies beneath the coin.
    if (m_particles) m_particles->Draw();
    Entity::Render();
}
