/*
 * Takes a search item from the first click on one of its pieces to its departure from the strip.
 * LoadCommonData fills the settings shared by items and pieces, and has to run before an item is
 * built, since the constructor copies the shift pause. SearchItem::Update drives the pieces: a
 * clicked piece flies, pays the price, waits for its trail to die out and then reports to
 * OnPieceArrived. The last report completes the item, and CountDown finishes it after the pause. A
 * piece keeps a raw pointer to its item and uses it without a null check, so the item must exist
 * as long as its pieces are in use.
 */
#include "common/common.h"
#include "common/log_warning.h"
#include "process_state.h"

#include "crush.h"
#include "helpers/gfx/hgesprite.h"
#include "helpers/particles/hgeparticle.h"
#include "items/item_location.h"
#include "items/item_support.h"
#include "items/search_item/piece.h"
#include "items/search_item/search_item.h"
#include "items/trail.h"
#include "items/usable_item.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "lua_support/table_keys.h"
#include "managers/resource_fields.h"
#include "particles/magic/magic_particle_manager.h"
#include "user_data_lua_table_wrapper.h"

#include <algorithm>
#include <utility>

SearchItem::CommonData& SearchItem::ms_common = g_itemCommonData.searchItem;

// The settings are stored before they are tested, so a false result still leaves the new values in
// ms_common.
bool SearchItem::InitStatic(const CommonData& data) {
    ms_common = data;
    return data.particles != nullptr;
}

SearchItem::SearchItem(const std::string& id, hgeSprite* sprite) : m_shiftTimer(ms_common.timeToShift) {
    SetName(id);
    SetSprite(sprite);
}

SearchItem::~SearchItem() = default;

float SearchItem::Width() {
    const hgeSprite* sprite = GetSprite();
    return sprite != nullptr ? sprite->Width() : 0.0f;
}

// A null piece is dropped here, so the loops over m_pieces need no check and the count that
// OnPieceArrived waits for holds real pieces.
void SearchItem::AddPiece(const std::shared_ptr<Piece>& piece) {
    if (piece) m_pieces.push_back(piece);
}

// Activate overwrites whatever state a piece has, so a piece put in place before this call would
// become clickable again.
void SearchItem::Show() {
    for (const auto& piece : m_pieces) piece->Activate();
    m_state = kShown;
}

void SearchItem::ClearPieces() {
    for (const auto& piece : m_pieces) piece->ClearStrategy();
}

// Completes the item when the count of arrivals equals the number of pieces: with three pieces,
// the third call does it. The test for kComplete keeps a completed item from being recorded again.
// PlaceOnItem does not come through here, so whoever restores pieces that way has to bring the
// count up to date with SetArrived.
void SearchItem::OnPieceArrived(Piece*) {
    ++m_arrived;
    if (m_arrived != static_cast<int>(m_pieces.size()) || m_state == kComplete) return;
    ClearPieces();
    items::RecordFound("founded_search_items", GetName(), "");
    m_state = kComplete;
    if (!m_interactiveItemId.empty()) items::TellScreen(this, m_interactiveItemId, "");
}

// The step is expected to be negative: a pause of 0.5 with steps of -0.2 goes to 0.3, 0.1 and
// -0.1, and the third call finishes the item. The running pause is not tied to a state, so the
// caller decides when counting begins. Once the item is finished and the timer is at or below 0,
// further calls change nothing.
float SearchItem::CountDown(float step) {
    if (m_shiftTimer > 0.0f) {
        m_shiftTimer += step;
        if (m_shiftTimer <= 0.0f) {
            m_state = kFinished;
            items::TellScreen(this, "search_item", "");
            items::TellScreen(this, "", "check_if_user_can_click_any_item");
        }
    } else if (m_state == kComplete) {
        // A pause of 0 or less: the item leaves the strip at once.
        m_state = kFinished;
        items::TellScreen(this, "search_item", "");
        items::TellScreen(this, "", "check_if_user_can_click_any_item");
    }
    return m_shiftTimer;
}

// A piece may complete the item in the middle of this loop; that leaves m_pieces itself unchanged,
// so the iterators stay valid. From the next call on, a completed item no longer updates its
// pieces here.
bool SearchItem::Update(float dt) {
    if (m_state == kHidden || m_state == kShown) {
        for (auto it = m_pieces.rbegin(); it != m_pieces.rend(); ++it) (*it)->Update(dt);
    }
    return false;
}

void SearchItem::Render() {
    if (m_state != kShown) return;
    hgeSprite* back = ms_common.backSprite;
    // An item that releases an interactive item gets its own background, or the plain one if no
    // such sprite was loaded. The background is drawn before the item, which therefore lies over
    // it.
    if (!m_interactiveItemId.empty() && ms_common.backSpriteInteractive != nullptr) {
        back = ms_common.backSpriteInteractive;
    }
    const hgeVector position = GetPosition();
    if (back != nullptr) back->Draw(position.x, position.y);
    Entity::Render();
}

namespace {

// These are the keys LoadCommonData looks up, spelled "peace" as in the lookups; a key added or
// renamed in one place needs the same change in the other.
const FieldSpecs kCommonKeys = {
    {"peace_particles", FieldKind::kText},
    {"peace_effect_start", FieldKind::kText},
    {"peace_effect_finish", FieldKind::kText},
    {"peace_clicked_event_name", FieldKind::kText},
    {"peace_price_particles_offset", FieldKind::kAny},
    {"search_item_particles", FieldKind::kText},
    {"search_item_back_sprite", FieldKind::kText},
    {"search_item_back_sprite_interactive", FieldKind::kText},
    {"search_item_time_to_shift", FieldKind::kNumber},
    {"search_item_on_screen_position", FieldKind::kAny},
    {"search_item_free_space", FieldKind::kAny},
    {"search_item_render_count", FieldKind::kNumber},
};

}  // namespace

void SearchItem::LoadCommonData(lua_State* L) {
    lua_warn_about_fields(L, {&kCommonKeys}, lua_field_owner());
    Piece::CommonData piece;
    piece.particles = lua_get_field_particles(L, "peace_particles", nullptr);
    piece.effectStart = lua_get_field_string(L, "peace_effect_start", "");
    piece.effectFinish = lua_get_field_string(L, "peace_effect_finish", "");
    piece.clickedEvent = lua_get_field_string(L, "peace_clicked_event_name", "");
    piece.priceOffset = lua_get_field_vector(L, "peace_price_particles_offset", hgeVector(0, 20));
    CommonData item;
    item.particles = lua_get_field_particles(L, "search_item_particles", nullptr);
    item.backSprite = lua_get_field_sprite(L, "search_item_back_sprite");
    item.backSpriteInteractive = lua_get_field_sprite(L, "search_item_back_sprite_interactive");
    item.timeToShift = lua_get_field_float(L, "search_item_time_to_shift", 0.5f);
    item.onScreenPosition = lua_get_field_vector(L, "search_item_on_screen_position", hgeVector(100, 800));
    item.freeSpace = lua_get_field_vector(L, "search_item_free_space", hgeVector(0, 0));
    item.renderCount = lua_get_field_int(L, "search_item_render_count", 6);
    // The message names one field, chosen in the order InitStatic tests them; the last name is
    // reached only when the particles and the start effect are both present.
    if (!Piece::InitStatic(piece)) {
        // The first of the three settings that is missing.
        const char* field = piece.particles == nullptr ? "peace_particles"
                            : piece.effectStart.empty() ? "peace_effect_start"
                                                        : "peace_effect_finish";
        CRUSH("can't init piece item common data." + lua_field_context(L, field));
    }
    if (!SearchItem::InitStatic(item)) {
        CRUSH("can't init search item common data." + lua_field_context(L, "search_item_particles"));
    }
    // Values that are not finite would upset later arithmetic. An infinite pause would never run
    // out in CountDown, and a NaN pause would fail its "> 0" test and be skipped altogether.
    const std::pair<const char*, bool> numbers[] = {
        {"search_item_time_to_shift", items::IsFinite(item.timeToShift)},
        {"search_item_on_screen_position",
         items::IsFinite(item.onScreenPosition.x) && items::IsFinite(item.onScreenPosition.y)},
        {"search_item_free_space", items::IsFinite(item.freeSpace.x) && items::IsFinite(item.freeSpace.y)},
        {"peace_price_particles_offset", items::IsFinite(piece.priceOffset.x) && items::IsFinite(piece.priceOffset.y)},
    };
    for (const auto& number : numbers) {
        if (!number.second) {
            CRUSH("search_items_common_data holds a value that is not a number." +
                  lua_field_context(L, number.first));
        }
    }
    // With no item shown in the strip, no piece could ever be clicked.
    if (item.renderCount <= 0) {
        CRUSH("search_item_render_count must be above 0." + lua_field_context(L, "search_item_render_count"));
    }
}

// Pieces.

namespace {

// The index of the search item in its location's list, 0 when it has no
// location; the location fails for an id not in it.
int SearchItemIndex(const SearchItem& item) {
    const ItemLocation* location = item.GetLocation();
    return location != nullptr ? location->GetSearchItemById(item.GetName()) : 0;
}

// The effect's name has the item's place among the location's search items
// that are still there, so it changes as earlier items leave.
void WarnNoPriceEffect(const SearchItem& item, const std::string& name, int index) {
    const ItemLocation* location = item.GetLocation();
    const std::string where = location != nullptr ? " on " + location->TextName() : std::string();
    LogWarning("can't find emitter by name: " + name + ", the price effect of search item '" + item.GetName() + "'" +
               where + " (at place " + std::to_string(index) + " of its search items left): nothing is shown.");
}

}  // namespace

Piece::CommonData& Piece::ms_common = g_itemCommonData.piece;

bool Piece::InitStatic(const CommonData& data) {
    ms_common = data;
    return data.particles != nullptr && !data.effectStart.empty() && !data.effectFinish.empty();
}

// Short flights are slower, so that they still last long enough to be seen: 400 pixels take 1
// second, 150 take about 1.1 and 50 take 0.5. The bounds are exclusive, so exactly 300 pixels go
// at 200 per second and take 1.5 seconds.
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
    // A cut sprite is shown without the rotation and scale passed in. They are kept in m_rotation
    // and m_scale in either case, because Click needs them when it changes to the full sprite.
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

// The coordinates are ignored, so the hit test is up to the caller. The click is refused while the
// usable item named by m_usableItemId is on the location and not done, while the piece is not
// searchable, or while the mouse selection type is not empty.
bool Piece::Click(float, float, bool) {
    if (!m_usableItemId.empty() && UsableItem::IsBlockedUsableItem(m_item->GetLocation(), {m_usableItemId})) return false;
    if (m_state != kSearchable || !UserDataLuaTableWrapper::GetString("mouse_selection_type").empty()) return false;
    items::PlayEffect(ms_common.effectStart);
    if (ms_common.particles != nullptr) {
        m_particles = std::make_unique<hgeParticleSystem>(*ms_common.particles);
        const hgeVector position = GetPosition();
        m_particles->StartAt(position.x, position.y);
    }
    // The state changes before the event is dispatched, so a handler finds the piece already
    // flying and a second click from within it is refused.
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
    // The speed is fixed here from the distance at the click; if the item moves during the flight,
    // Update aims at its new position but keeps this speed.
    m_speed = SpeedFor((m_item->GetPosition() - m_start).Magnitude());
    return true;
}

// Runs once per flight, when Update finds the piece within 2 pixels of its item. The full price is
// added for each piece, so an item priced 50 with three flown pieces brings 150. The item is not
// told yet: that waits until the trail is gone.
void Piece::Arrive() {
    const int price = m_item->GetPrice();
    UserDataLuaTableWrapper::SetInt("money", items::AddSaturated(UserDataLuaTableWrapper::GetInt("money"), price),
                                    price);
    // Recorded with the money it brought, so that a game stopped before the
    // item is complete neither loses the piece nor pays for it twice.
    items::RecordFound("founded_pieces", GetName(), "");
    if (MagicParticlesManager* const particles = MagicParticlesManagerNow()) {
        const int index = SearchItemIndex(*m_item);
        const hgeVector position = m_item->GetPosition();
        float w = 0.0f, h = 0.0f;
        if (const hgeSprite* sprite = m_item->GetSprite()) {
            w = sprite->Width();
            h = sprite->Height();
        }
        // The name joins place and price, for instance "price_2_50", so each combination in use
        // needs an emitter of its own. Without one there is just a warning; the money and the
        // record are already done.
        const std::string name = "price_" + std::to_string(index) + "_" + std::to_string(price);
        if (particles->GetEmitterByName(name.c_str()) != nullptr) {
            particles->Fire(name, position.x + w / 2 + ms_common.priceOffset.x,
                            position.y + h / 2 + ms_common.priceOffset.y);
        } else {
            WarnNoPriceEffect(*m_item, name, index);
        }
    }
    // With emission at 0 no new particles are born, which lets TrailDiedOut see the living ones
    // run out and end the settling state.
    if (m_particles) m_particles->info.nEmission = 0;
    m_state = kSettling;
    SetScale(1.0f);
    SetRotation(0.0f);
}

// Gives the same final pose as a flight, but neither pays, records nor reports to the item.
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
        // The distance is tested before the move, so a piece that reaches its item in this update
        // arrives in the next one.
        if ((target - position).Magnitude() > 2.0f) {
            const float total = (target - m_start).Magnitude();
            // The share of the way covered so far: for 250 pixels at 200 per second, 0.5 seconds
            // give 200 * 0.5 / 250 = 0.4. Position, rotation and scale all use it, so they reach
            // the item together. A way of length 0 counts as covered, which avoids dividing by
            // zero, and the clamp stops a long time step from overshooting.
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
                // Keeps the trail at the middle of the sprite rather than at its hot spot, through
                // the turn. Unrotated, a 64 by 40 sprite at scale 0.5 with its hot spot at (0, 0)
                // puts the origin 16 right of and 10 below the piece's position.
                const hgeVector origin = next + RotatePoint(hgeVector(0, 0), centre, rotation) -
                                         RotatePoint(hgeVector(0, 0), GetHotSpot(), rotation);
                m_particles->MoveOrigin(origin.x, origin.y, false);
                m_particles->Tick(dt);
            }
        } else {
            Arrive();
        }
    } else if (m_state == kSettling) {
        // The piece keeps to its item while the trail dies out, since the item may move in the
        // strip meanwhile.
        const hgeVector target = m_item->GetPosition();
        SetPosition(target.x, target.y);
        if (!items::TrailDiedOut(m_particles, dt)) return false;
        m_state = kInPlace;
        m_item->OnPieceArrived(this);
    } else if (m_state == kInPlace) {
        const hgeVector target = m_item->GetPosition();
        SetPosition(target.x, target.y);
    }
    return false;
}

// Each loop has its own step count, so settling gets a full run even after a long flight. A piece
// that uses up the steps stays in the state it has reached.
void Piece::Settle(float dt, float limit) {
    const items::SettleRun run = items::SettleRunFor(dt, limit);
    for (long n = 0; m_state == kFlying && n < run.steps; ++n) Update(run.step);
    for (long n = 0; m_state == kSettling && n < run.steps; ++n) Update(run.step);
}

void Piece::Render() {
    // The trail is drawn first and so lies under the piece.
    if (m_particles) m_particles->Draw();
    Entity::Render();
}
