/*
 * Flies an item's twin from its place in the scene to its match in the panel. Click starts the
 * flight and fixes its length, Update blends position, rotation and scale until Land, and Land
 * marks the panel item as found. The twin then stays in a landed state until its particle trail
 * has died out, and only after that tells the current screen. LoadCommonData must have run before
 * a click, because the speed, effects and particles come from the shared ms_common.
 */
#include "common/common.h"
#include "process_state.h"

#include "crush.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/gfx/hgesprite.h"
#include "items/interactive_item/interactive_item.h"
#include "items/interactive_item/interactive_item_on_location.h"
#include "items/item_support.h"
#include "items/trail.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "lua_support/table_keys.h"
#include "managers/resource_fields.h"

InteractiveItemOnLocation::CommonData& InteractiveItemOnLocation::ms_common = g_itemCommonData.onLocation;

namespace {

// Where every twin's flight time is measured to.
const hgeVector kPanelPoint(800.0f, 300.0f);

const FieldSpecs kCommonKeys = {
    {"particle_system", FieldKind::kText},          {"click_effect", FieldKind::kText},
    {"finish_moving_effect", FieldKind::kText},     {"item_moving_speed", FieldKind::kNumber},
    {"finish_moving_event_name", FieldKind::kText},
};

}  // namespace

// Values are gathered in a local and copied to ms_common as the last step, after the checks. The
// particle system is required and the speed must be above 0, since Click divides by it; effect and
// event names may stay empty, which means none.
void InteractiveItemOnLocation::LoadCommonData(lua_State* L) {
    lua_warn_about_fields(L, {&kCommonKeys}, lua_field_owner());
    CommonData data;
    data.particles = lua_get_field_particles(L, "particle_system", nullptr);
    if (data.particles == nullptr) {
        CRUSH("can't load particle_system for InteractiveItemOnLocation. look at iteractive_item_common_data." +
              lua_field_context(L, "particle_system"));
    }
    data.clickEffect = lua_get_field_string(L, "click_effect", "");
    data.finishMovingEffect = lua_get_field_string(L, "finish_moving_effect", "");
    data.itemMovingSpeed = lua_get_field_float(L, "item_moving_speed", 400.0f);
    data.finishMovingEvent = lua_get_field_string(L, "finish_moving_event_name", "");
    if (!items::IsPositive(data.itemMovingSpeed)) {
        CRUSH("item_moving_speed must be above 0." + lua_field_context(L, "item_moving_speed"));
    }
    ms_common = data;
}

// The scene shows the cut sprite when there is one, otherwise the full one. The full sprite is
// kept either way, because Click switches to it for the flight.
InteractiveItemOnLocation::InteractiveItemOnLocation(const std::string& id, const std::string& panelId,
                                                     const hgeVector& place, hgeSprite* fullSprite,
                                                     hgeSprite* cutSprite, float startScale, float endScale,
                                                     float rotation, int layer)
    : m_panelId(panelId),
      m_fullSprite(fullSprite),
      m_startScale(startScale),
      m_endScale(endScale),
      m_rotation(rotation),
      m_place(place) {
    SetName(id);
    SetSprite(cutSprite != nullptr ? cutSprite : fullSprite);
    SetRotation(rotation);
    SetScale(startScale);
    SetPosition(place.x, place.y);
    SetLayer(layer);
}

InteractiveItemOnLocation::~InteractiveItemOnLocation() = default;

// A twin still in the scene never reports a hit, so a pointer test passes through it. Its click
// has to come from a direct call to Click.
bool InteractiveItemOnLocation::HitTest(float x, float y) {
    return m_state != kInScene && Entity::HitTest(x, y);
}

// Accepts only a release at exactly (-1, -1) while the twin is in the scene. Real pointer
// coordinates are refused, and so is a second call once the flight has begun.
bool InteractiveItemOnLocation::Click(float x, float y, bool release) {
    if (m_state != kInScene || !release || x != -1.0f || y != -1.0f) return false;
    items::PlayEffect(ms_common.clickEffect);
    // The time is measured to the fixed kPanelPoint, not to the slot the twin really flies to.
    // From (200, 300) the distance is 600, so at a speed of 400 the flight takes 1.5 seconds
    // wherever the slot lies.
    m_flightTime = (kPanelPoint - m_place).Magnitude() / ms_common.itemMovingSpeed;
    m_elapsed = 0.0f;
    SetSprite(m_fullSprite);
    SetPosition(m_place.x, m_place.y);
    SetLayer(128);
    SetScale(m_startScale);
    m_state = kFlying;
    if (ms_common.particles != nullptr) {
        m_particles = std::make_unique<hgeParticleSystem>(*ms_common.particles);
        m_particles->StartAt(m_place.x, m_place.y);
    }
    return true;
}

// Gives the position at which the shrunken twin is centred on the panel item's sprite. With a
// 64x64 panel sprite at (853, 220), a 200x100 twin and an end scale of 0.5, the centre is (885,
// 252) and the target (835, 227).
hgeVector InteractiveItemOnLocation::FlightTarget() {
    std::shared_ptr<InteractiveItem> panelItem = InteractiveItem::Find(m_panelId);
    if (!panelItem) {
        // A twin of no panel item goes to the first slot, so it still lands.
        return InteractiveItem::SlotPosition(0);
    }
    hgeVector target = panelItem->GetPosition();
    if (const hgeSprite* panelSprite = panelItem->GetSprite()) {
        target += hgeVector(panelSprite->Width() / 2, panelSprite->Height() / 2);
        if (const hgeSprite* own = GetSprite()) {
            target = target - hgeVector(own->Width() / 2, own->Height() / 2) * m_endScale;
        }
    }
    return target;
}

void InteractiveItemOnLocation::Land() {
    // Stops new particles only; those already alive are left for Update to run out.
    if (m_particles) m_particles->info.nEmission = 0;
    ClearStrategy();
    items::PlayEffect(ms_common.finishMovingEffect);
    items::RecordFound("interactive_items_on_location", GetName(), "");
    if (std::shared_ptr<InteractiveItem> panelItem = InteractiveItem::Find(m_panelId)) {
        panelItem->SetState(InteractiveItem::kFound);
        items::RecordFound("interactive_items", panelItem->GetName(), "founded");
    }
    // The state changes before the event goes out, so a listener that looks at the sender already
    // finds it landed.
    m_state = kLanded;
    if (!ms_common.finishMovingEvent.empty()) items::Dispatch(ms_common.finishMovingEvent, GetName(), this);
}

bool InteractiveItemOnLocation::Update(float dt) {
    Entity::Update(dt);
    if (m_state == kFlying) {
        m_elapsed += dt;
        // Tested before the division below, so a flight time of 0 lands at once instead of
        // dividing by 0.
        if (m_elapsed >= m_flightTime) {
            Land();
            return false;
        }
        const float t = m_elapsed / m_flightTime;
        hgeVector position;
        float rotation = 0.0f, scale = 1.0f;
        // The target is asked for again on each update, so the flight follows a panel item that
        // moves.
        LerpClamped(m_place, FlightTarget(), t, position);
        LerpClampedFloat(m_rotation, 0.0f, t, rotation);
        LerpClampedFloat(m_startScale, m_endScale, t, scale);
        SetPosition(position.x, position.y);
        SetRotation(rotation);
        SetScale(scale);
        if (m_particles) {
            hgeVector centre(0, 0), hotSpot(0, 0);
            if (const hgeSprite* sprite = GetSprite()) {
                centre = hgeVector(sprite->Width() / 2 * scale, sprite->Height() / 2 * scale);
                hotSpot = GetHotSpot();
            }
            // Puts the emitter at the middle of the sprite as drawn: half the scaled size, turned
            // with the sprite, less the turned hot spot. With no rotation and a zero hot spot this
            // is the position plus half the scaled size.
            const hgeVector origin = position + RotatePoint(hgeVector(0, 0), centre, rotation) -
                                     RotatePoint(hgeVector(0, 0), hotSpot, rotation);
            m_particles->MoveOrigin(origin.x, origin.y, false);
            m_particles->Tick(dt);
        }
    } else if (m_state == kLanded) {
        if (!items::TrailDiedOut(m_particles, dt)) return false;
        // Set before the screen is told, so its check for clickable items does not meet a twin
        // that is still landing.
        m_state = kFinished;
        items::TellScreen(this, "interactive_item_on_location", "");
        items::TellScreen(this, "", "check_if_user_can_click_any_item");
    }
    return false;
}

void InteractiveItemOnLocation::Render() {
    if (m_particles) m_particles->Draw();
    Entity::Render();
}
