/*
 * Moves a found piece from the scene onto the search item it belongs to. Click starts the flight,
 * Update carries it on, and Arrive pays the price and records the piece once it is close enough.
 * The piece then settles until its particles are gone, and only then reports to its item through
 * OnPieceArrived. From there on it follows the item's position. The piece uses m_item without a
 * null test, so the item must outlive it.
 */
#include "common/common.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/gfx/hgesprite.h"
#include "items/item_support.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "particles/magic/magic_particle_manager.h"
#include "screens/location_screen.h"
#include "user_data_lua_table_wrapper.h"

#include <algorithm>

Piece::CommonData Piece::ms_common;

// The data is stored even when the result is false. True means that the particles and both effect
// names are present.
bool Piece::InitStatic(const CommonData& data) {
    ms_common = data;
    return data.particles != nullptr && !data.effectStart.empty() && !data.effectFinish.empty();
}

// Longer ways get a higher speed, and each bound belongs to the slower band: 300 gives 200, 301
// gives 400. A way of 250 takes 1.25 seconds.
float Piece::SpeedFor(float distance) {
    if (distance > 300.0f) return 400.0f;
    if (distance > 200.0f) return 200.0f;
    if (distance > 100.0f) return 400.0f / 3.0f;
    return 100.0f;
}

Piece::Piece(const std::string& id, SearchItem* item, hgeSprite* fullSprite, hgeSprite* cutSprite, float x, float y,
             float rotation, float scale, int layer)
    : m_item(item), m_fullSprite(fullSprite), m_rotation(rotation), m_scale(scale) {
    SetName(id);
    // A cut sprite is shown without rotation or scale. The given values are kept in any case,
    // because the full sprite takes them on when the flight starts.
    if (cutSprite != nullptr) {
        SetSprite(cutSprite);
    } else {
        SetSprite(fullSprite);
        SetRotation(rotation);
        SetScale(scale);
    }
    SetPosition(x, y);
    SetLayer(layer);
}

Piece::~Piece() = default;

// Refuses the click while the usable item named by m_usableItemId is on the current location and
// not yet done, and while the pointer holds something.
bool Piece::Click(float, float, bool) {
    if (!m_usableItemId.empty()) {
        if (const std::shared_ptr<LocationScreen> location = LocationScreen::Current()) {
            for (const auto& usable : location->GetUsableItems()) {
                if (usable->GetName() == m_usableItemId && usable->GetState() != UsableItem::kDone) return false;
            }
        }
    }
    if (m_state != kSearchable || !UserDataLuaTableWrapper::GetString("mouse_selection_type").empty()) return false;
    items::PlayEffect(ms_common.effectStart);
    if (ms_common.particles != nullptr) {
        m_particles = std::make_unique<hgeParticleSystem>(*ms_common.particles);
        const hgeVector position = GetPosition();
        m_particles->StartAt(position.x, position.y);
    }
    // Set before the event is sent, so a click made by a listener finds the piece already flying
    // and is refused.
    m_state = kFlying;
    if (!ms_common.clickedEvent.empty()) items::Dispatch(ms_common.clickedEvent, GetName(), this);
    m_flightTime = 0.0f;
    m_start = GetPosition();
    m_startRotation = m_rotation;
    m_startScale = m_scale;
    SetSprite(m_fullSprite);
    SetPosition(m_start.x, m_start.y);
    SetScale(m_startScale);
    SetRotation(m_startRotation);
    SetLayer(128);
    // Chosen once from the distance at the click; a target that moves later does not change it.
    m_speed = SpeedFor((m_item->GetPosition() - m_start).Magnitude());
    return true;
}

void Piece::Arrive() {
    const int price = m_item->GetPrice();
    UserDataLuaTableWrapper::SetInt("money", UserDataLuaTableWrapper::GetInt("money") + price, price);
    // Recorded with the money it brought, so that a game stopped before the
    // item is complete neither loses the piece nor pays for it twice.
    items::RecordFound("founded_pieces", GetName(), "");
    if (MagicParticlesManager* const particles = MagicParticlesManagerNow()) {
        int index = 0;
        if (const std::shared_ptr<LocationScreen> location = LocationScreen::Current()) {
            index = location->GetSearchItemById(m_item->GetName());
        }
        const hgeVector position = m_item->GetPosition();
        float w = 0.0f, h = 0.0f;
        if (const hgeSprite* sprite = m_item->GetSprite()) {
            w = sprite->Width();
            h = sprite->Height();
        }
        // The name joins the item's index and the price: index 2 and price 50 fire "price_2_50",
        // at the middle of the item's sprite plus the common offset.
        particles->Fire("price_" + std::to_string(index) + "_" + std::to_string(price),
                                      position.x + w / 2 + ms_common.priceOffset.x,
                                      position.y + h / 2 + ms_common.priceOffset.y);
    }
    if (m_particles) m_particles->info.nEmission = 0;
    m_state = kSettling;
    SetScale(1.0f);
    SetRotation(0.0f);
}

// Puts the piece straight on its item without a flight. Unlike Arrive it pays no money and writes
// no record, and the item gets no OnPieceArrived.
void Piece::PlaceOnItem() {
    m_particles.reset();
    SetSprite(m_fullSprite);
    SetScale(1.0f);
    SetRotation(0.0f);
    const hgeVector position = m_item->GetPosition();
    SetPosition(position.x, position.y);
    m_state = kInPlace;
}

bool Piece::Update(float dt) {
    if (m_state == kFlying) {
        m_flightTime += dt;
        const hgeVector target = m_item->GetPosition();
        const hgeVector position = GetPosition();
        // Tested before moving, so the step that reaches the target is still shown and Arrive
        // comes on the following update.
        if ((target - position).Magnitude() > 2.0f) {
            const float total = (target - m_start).Magnitude();
            // The share of the way comes from the whole time flown, not from the last position, so
            // step sizes do not add up errors. At a speed of 200 over 250, half a second gives
            // 0.4. A way of 0 counts as complete, which avoids dividing by 0.
            float f = total > 0.0f ? m_speed * m_flightTime / total : 1.0f;
            f = std::min(1.0f, std::max(0.0f, f));
            const hgeVector next = m_start + (target - m_start) * f;
            const float rotation = m_startRotation + (m_item->GetRotation() - m_startRotation) * f;
            const float scale = m_startScale + (m_item->GetScale() - m_startScale) * f;
            SetPosition(next.x, next.y);
            SetRotation(rotation);
            SetScale(scale);
            if (m_particles) {
                hgeVector centre(0, 0);
                if (const hgeSprite* sprite = GetSprite()) {
                    centre = hgeVector(sprite->Width() / 2 * scale, sprite->Height() / 2 * scale);
                }
                const hgeVector origin = next + RotatePoint(hgeVector(0, 0), centre, rotation) -
                                         RotatePoint(hgeVector(0, 0), GetHotSpot(), rotation);
                m_particles->MoveOrigin(origin.x, origin.y, false);
                m_particles->Tick(dt);
            }
        } else {
            Arrive();
        }
    } else if (m_state == kSettling) {
        const hgeVector target = m_item->GetPosition();
        SetPosition(target.x, target.y);
        if (m_particles) {
            m_particles->Tick(dt);
            // While particles live, the piece stays in this state and its item does not yet count
            // it as arrived.
            if (m_particles->AliveCount() > 0) return false;
        }
        m_particles.reset();
        // Comes before the call below, so the item finds this piece in place if it checks its
        // pieces in OnPieceArrived.
        m_state = kInPlace;
        m_item->OnPieceArrived(this);
    } else if (m_state == kInPlace) {
        const hgeVector target = m_item->GetPosition();
        SetPosition(target.x, target.y);
    }
    return false;
}

// Plays out a flight without waiting for frames. Flying and settling each have the full limit to
// themselves, so together they may cover up to about twice that time.
void Piece::Settle(float dt, float limit) {
    for (float spent = 0.0f; m_state == kFlying && spent < limit; spent += dt) Update(dt);
    for (float spent = 0.0f; m_state == kSettling && spent < limit; spent += dt) Update(dt);
}

void Piece::Render() {
    // Drawn first, so the trail lies under the piece.
    if (m_particles) m_particles->Draw();
    Entity::Render();
}
