#include "crush.h"
#include "helpers/gfx/hgesprite.h"
#include "items/item_support.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"

SearchItem::CommonData SearchItem::ms_common;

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

void SearchItem::AddPiece(const std::shared_ptr<Piece>& piece) {
    if (piece) m_pieces.push_back(piece);
}

void SearchItem::Show() {
    for (const auto& piece : m_pieces) piece->Activate();
    m_state = kShown;
}

void SearchItem::ClearPieces() {
    for (const auto& piece : m_pieces) piece->ClearStrategy();
}

void SearchItem::OnPieceArrived(Piece*) {
    ++m_arrived;
    if (m_arrived != static_cast<int>(m_pieces.size()) || m_state == kComplete) return;
    ClearPieces();
    items::RecordFound("founded_search_items", GetName(), "");
    m_state = kComplete;
    if (!m_interactiveItemId.empty()) items::TellScreen(this, m_interactiveItemId, "");
}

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

bool SearchItem::Update(float dt) {
    if (m_state == kHidden || m_state == kShown) {
        for (auto it = m_pieces.rbegin(); it != m_pieces.rend(); ++it) (*it)->Update(dt);
    }
    return false;
}

void SearchItem::Render() {
    if (m_state != kShown) return;
    hgeSprite* back = ms_common.backSprite;
    if (!m_interactiveItemId.empty() && ms_common.backSpriteInteractive != nullptr) {
        back = ms_common.backSpriteInteractive;
    }
    const hgeVector position = GetPosition();
    if (back != nullptr) back->Draw(position.x, position.y);
    Entity::Render();
}

void SearchItem::LoadCommonData(lua_State* L) {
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
    if (!Piece::InitStatic(piece)) CRUSH("can't init piece item common data.");
    if (!SearchItem::InitStatic(item)) CRUSH("can't init search item common data.");
    if (!items::IsFinite(item.timeToShift) || !items::IsFinite(item.onScreenPosition.x) ||
        !items::IsFinite(item.onScreenPosition.y) || !items::IsFinite(item.freeSpace.x) ||
        !items::IsFinite(item.freeSpace.y) || !items::IsFinite(piece.priceOffset.x) ||
        !items::IsFinite(piece.priceOffset.y)) {
        CRUSH("search_items_common_data holds a value that is not a number.");
    }
    if (item.renderCount < 0) CRUSH("search_item_render_count must not be negative.");
}
