#include "managers/resource_fields.h"
#include "screen_registry.h"
#include "crush.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/gfx/hgesprite.h"
#include "items/coin.h"
#include "items/interactive_item/interactive_item.h"
#include "items/interactive_item/interactive_item_on_location.h"
#include "items/item_support.h"
#include "items/search_item/piece.h"
#include "items/search_item/search_item.h"
#include "items/usable_item.h"
#include "lua_support/fields.h"
#include "lua_support/guard.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "lua_support/table_keys.h"
#include "screens/location_screen/location_screen.h"

#include "lua_support/text.h"
#include "managers/resourse_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

namespace {

const float kDegreesToRadians = 0.017453292f;

const FieldSpecs kLocationKeys = {
    {"hint_particles", FieldKind::kAny},
    {"on_all_found", FieldKind::kText},
    {"coin_common_data", FieldKind::kAny},
    {"coins", FieldKind::kAny},
    {"search_items_common_data", FieldKind::kAny},
    {"search_items", FieldKind::kAny},
    {"interactive_items_comon_data", FieldKind::kAny},
    {"interactive_items", FieldKind::kAny},
    {"usable_items_common_data", FieldKind::kAny},
    {"usable_items", FieldKind::kAny},
};

const FieldSpecs kHintKeys = {
    {"particles", FieldKind::kText},
    {"particles_magic", FieldKind::kText},
    {"time_emission", FieldKind::kNumber},
    {"event_search_item_rest", FieldKind::kText},
    {"event_usable_item_rest", FieldKind::kText},
    {"event_no_item_rest", FieldKind::kText},
};

// A coin is an entity table with a price.
const FieldSpecs kCoinKeys = {
    {"id", FieldKind::kText},
    {"sprite", FieldKind::kText},
    {"animation", FieldKind::kText},
    {"particles", FieldKind::kText},
    {"magic_particles", FieldKind::kText},
    {"animation_ex", FieldKind::kAny},
    {"font", FieldKind::kText},
    {"text", FieldKind::kText},
    {"position", FieldKind::kAny},
    {"scale", FieldKind::kNumber},
    {"rotation", FieldKind::kNumber},
    {"layer", FieldKind::kNumber},
    {"stop_on_load", FieldKind::kFlag},
    {"properties", FieldKind::kTable},
    {"price", FieldKind::kAny},
};

const FieldSpecs kSearchItemKeys = {
    {"id", FieldKind::kText},    {"sprite", FieldKind::kText},
    {"price", FieldKind::kAny},  {"interactive_item_on_location_id", FieldKind::kText},
    {"pieces", FieldKind::kAny},
};

const FieldSpecs kPieceKeys = {
    {"id", FieldKind::kText},      {"full_sprite", FieldKind::kText},    {"cut_sprite", FieldKind::kText},
    {"position", FieldKind::kAny}, {"rotation", FieldKind::kNumber},     {"scale", FieldKind::kNumber},
    {"layer", FieldKind::kNumber}, {"usable_item_id", FieldKind::kText}, {"properties", FieldKind::kTable},
};

const FieldSpecs kTwinKeys = {
    {"id", FieldKind::kText},          {"id_for_episode", FieldKind::kText}, {"full_sprite", FieldKind::kText},
    {"cut_sprite", FieldKind::kText},  {"position", FieldKind::kAny},        {"start_scale", FieldKind::kNumber},
    {"end_scale", FieldKind::kNumber}, {"rotation", FieldKind::kNumber},     {"layer", FieldKind::kNumber},
    {"properties", FieldKind::kTable},
};

// Pushes the global table of the location; false (nothing pushed) when it is
// not a table.
bool PushTable(lua_State* L, const std::string& name) {
    lua_getglobal(L, name.c_str());
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

// Pushes the field of the table on the top when it is a table; false
// (nothing pushed) when it is missing. Any other value is a failure that
// names the key and `owner`: content written there would be lost.
bool PushSubTable(lua_State* L, const char* key, const std::string& owner) {
    lua_getfield(L, -1, key);
    if (lua_istable(L, -1)) return true;
    if (!lua_isnil(L, -1)) {
        CRUSH(std::string("'") + key + "' of " + owner + " must be a table, not " + lua_value_description(L, -1) +
              ".");
    }
    lua_pop(L, 1);
    return false;
}

// Reads a kind's common data, the table `commonKey` of the location's table
// on the stack top, with `load`, under that table's name. Without it the
// kind's list `listKey` is not loaded (false): it must be a table, and an
// empty one, since its items could not be loaded without the common data.
bool ReadCommonData(lua_State* L, const char* commonKey, const char* listKey, const std::string& location,
                    void (*load)(lua_State*)) {
    if (!PushSubTable(L, commonKey, location)) {
        if (PushSubTable(L, listKey, location)) {
            const size_t count = lua_objlen(L, -1);
            lua_pop(L, 1);
            if (count > 0) {
                CRUSH(std::string(commonKey) + " of " + location + " is missing: the " + std::to_string(count) +
                      (count == 1 ? " entry" : " entries") + " of its '" + listKey + "' cannot be loaded without it.");
            }
        }
        return false;
    }
    {
        const FieldOwner scope(std::string(commonKey) + " of " + location);
        load(L);
    }
    lua_pop(L, 1);
    return true;
}

// Pushes entry `i` of the list on the stack top, `list` of `owner`; an entry
// that is not a table fails, naming its place.
void PushEntry(lua_State* L, int i, const char* list, const std::string& owner) {
    lua_rawgeti(L, -1, i);
    if (lua_istable(L, -1)) return;
    CRUSH("entry " + std::to_string(i) + " of '" + list + "' of " + owner + " is " + lua_value_description(L, -1) +
          ", not a table.");
}

// Calls `load` (with the entry's index, from 1) for each entry of the list on
// the stack top, `list` of `owner`, with the entry pushed; pops it after.
template <typename Load>
void ForEachEntry(lua_State* L, const char* list, const std::string& owner, Load load) {
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
        PushEntry(L, i, list, owner);
        load(i);
        lua_pop(L, 1);
    }
}

// Reads one kind of item from the location's global table `table` (named
// `location` in failures): the kind's common data `commonKey` with
// `loadCommon`, then, when that was there, each entry of its list `listKey`
// with `load`, as ForEachEntry. The tables stay on the stack through a
// failure: the guard that reports it resets the stack.
template <typename Load>
void LoadItemList(lua_State* L, const std::string& table, const std::string& location, const char* commonKey,
                  const char* listKey, void (*loadCommon)(lua_State*), Load load) {
    if (!PushTable(L, table)) return;
    if (ReadCommonData(L, commonKey, listKey, location, loadCommon) && PushSubTable(L, listKey, location)) {
        ForEachEntry(L, listKey, location, load);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// The key whose picture the entity table on the stack top shows, as the
// entity loader chooses it: the first of the four names that is not empty,
// else "animation_ex" when that is a table; "" when it gives no picture.
std::string PictureKey(lua_State* L) {
    for (const char* key : {"sprite", "animation", "particles", "magic_particles"}) {
        if (!lua_get_field_string(L, key, "").empty()) return key;
    }
    lua_read_field(L, -1, "animation_ex");
    const bool animationEx = lua_istable(L, -1);
    lua_pop(L, 1);
    return animationEx ? "animation_ex" : "";
}

// Refuses an id that an earlier item of the same kind took: the saves and
// the screen find items by id.
void CheckUnique(std::set<std::string>& ids, const std::string& id, const char* kind, const std::string& location) {
    if (!ids.insert(id).second) {
        CRUSH(std::string("id '") + id + "' is listed twice among the " + kind + " of " + location + ".");
    }
}

// A sprite that may be missing or named empty; a name that names no sprite
// fails, naming the field and its owner.
hgeSprite* OptionalSprite(lua_State* L, const char* field) {
    const std::string name = lua_get_field_string(L, field, "");
    hgeSprite* sprite = lua_get_field_sprite(L, field);
    if (sprite == nullptr && !name.empty() && g_resourceManager != nullptr) {
        CRUSH(std::string(field) + " names no sprite." + lua_field_context(L, field));
    }
    return sprite;
}

// The content of a location refuses a number that is not one; each failure
// names the key, the item and the location.
void CheckNumber(float value, const char* key, const std::string& id, const std::string& location) {
    if (!items::IsFinite(value)) {
        CRUSH(std::string("'") + key + "' of item with id '" + id + "' on location: " + location +
              " is not a number.");
    }
}

void CheckPosition(const hgeVector& v, const std::string& id, const std::string& location) {
    CheckNumber(v.x, "position", id, location);
    CheckNumber(v.y, "position", id, location);
}

// The price, 0 when missing: a value that is not a number, or one that no
// int holds, is refused rather than read as something else.
int ReadPrice(lua_State* L, const std::string& id, const std::string& location) {
    lua_read_field(L, -1, "price");
    const bool missing = lua_isnil(L, -1);
    const bool number = lua_isnumber(L, -1) != 0;
    const double value = number ? lua_tonumber(L, -1) : 0.0;
    const std::string text = lua_value_description(L, -1);
    lua_pop(L, 1);
    if (missing) return 0;
    if (!number || !std::isfinite(value)) {
        CRUSH("'price' of item with id '" + id + "' on location: " + location + " is not a number." + " (price is " +
              text + ")");
    }
    if (value < 0.0) CRUSH("'price' of item with id '" + id + "' on location: " + location + " is negative.");
    if (value > static_cast<double>(INT_MAX)) {
        CRUSH("'price' of item with id '" + id + "' on location: " + location + " is too large. (price is " + text +
              ")");
    }
    return static_cast<int>(value);
}

}  // namespace

LocationScreen::LocationScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName)
    : AScreen(hge, scriptFile, tableName) {
    lua_State* L = g_luaState;
    if (PushTable(L, tableName)) {
        lua_warn_about_fields(L, {&AScreen::TableKeys(), &kLocationKeys}, TextName());
        LoadHintSettings(L);
        m_onAllFound = lua_get_field_string(L, "on_all_found", "FoundAllItemsOnCurrentLocation");
        lua_pop(L, 1);
    }
    CheckOnAllFound(L);
    LoadCoins(L);
    LoadSearchItems(L);
    LoadInteractiveItems(L);
    LoadUsableItems(L);
    CheckPieceUsableItems();
    CheckItemLinks();
    CheckPostRender();
    SetKind("location");
    SortClickableEntities();
}

LocationScreen::~LocationScreen() {
    // Its items that outlive it consult no location from then on.
    for (const std::shared_ptr<UsableItem>& item : m_usableItems) item->SetLocation(nullptr);
    for (const std::shared_ptr<SearchItem>& item : m_searchItems) item->SetLocation(nullptr);
    m_clickableEntities.clear();
    m_coins.clear();
    m_searchItems.clear();
    m_interactiveItems.clear();
    m_usableItems.clear();
}

void LocationScreen::LoadHintSettings(lua_State* L) {
    const std::string owner = "hint_particles of " + TextName();
    if (!PushSubTable(L, "hint_particles", TextName())) return;
    const FieldOwner scope(owner);
    lua_warn_about_fields(L, {&kHintKeys}, owner);
    hgeParticleSystem* particles = lua_get_field_particles(L, "particles", nullptr);
    lua_warn_if_names_nothing(L, "particles", "particle system", particles != nullptr);
    if (particles != nullptr) {
        m_hintParticles = std::make_shared<hgeParticleSystem>(*particles);
        m_hintEmissionRate = particles->info.nEmission;
    }
    m_hintMagicParticles = lua_get_field_string(L, "particles_magic", "");
    m_hintEmissionTime = lua_get_field_float(L, "time_emission", 2.0f);
    m_searchItemRestEvent = lua_get_field_string(L, "event_search_item_rest", "SEARCH_ITEM_REST");
    m_usableItemRestEvent = lua_get_field_string(L, "event_usable_item_rest", "USABLE_ITEM_REST");
    m_noItemRestEvent = lua_get_field_string(L, "event_no_item_rest", "NO_ITEM_REST");
    lua_pop(L, 1);
    if (!items::IsFinite(m_hintEmissionTime)) {
        CRUSH("time_emission of hint_particles is not a number." + lua_owner_context());
    }
}

void LocationScreen::LoadCoins(lua_State* L) {
    const std::string location = TextName();
    std::set<std::string> ids;
    const auto loadCoin = [&](int) {
        const std::string id = lua_get_field_string(L, "id", "");
        const FieldOwner scope("coin '" + id + "' on " + location);
        lua_warn_about_fields(L, {&kCoinKeys}, lua_field_owner());
        CheckUnique(ids, id, "coins", location);
        const int price = ReadPrice(L, id, GetName());
        if (Coin::ms_common.finishMoveEvent.empty()) {
            CRUSH("coin_common_data not initialized. (fire_event_on_coin_finish_move of coin_common_data is "
                  "empty; coin '" + id + "' on " + location + ")");
        }
        // Without a picture the coin could never be seen or clicked.
        const std::string picture = PictureKey(L);
        if (picture.empty()) {
            CRUSH("no sprite in coin: it shows no picture (nor animation, particles, magic_particles or "
                  "animation_ex)." + lua_field_context(L, "sprite"));
        }
        auto coin = std::make_shared<Coin>();
        coin->LoadFromLua(L, GetName());
        coin->SetPrice(price);
        const hgeVector position = coin->GetPosition() + Coin::ms_common.fieldOffset;
        CheckPosition(position, id, GetName());
        CheckNumber(coin->GetScale(), "scale", id, GetName());
        coin->SetPosition(position.x, position.y);
        // A sprite or a frame animation has a size to be clicked on.
        if (picture == "sprite" || picture == "animation") {
            const hgeSprite* shown =
                picture == "sprite" ? coin->GetSprite() : static_cast<hgeSprite*>(coin->GetAnimation());
            CheckOnPicture(shown, position, coin->GetScale(), coin->GetRotation(), "its picture");
        }
        m_coins.push_back(coin);
    };
    LoadItemList(L, GetName(), location, "coin_common_data", "coins", Coin::LoadCommonData, loadCoin);
    for (const auto& coin : m_coins) m_clickableEntities.push_back(coin.get());
}

void LocationScreen::LoadSearchItems(lua_State* L) {
    const std::string location = TextName();
    std::set<std::string> ids;
    std::set<std::string> pieceIds;
    hgeVector cursor;
    const auto loadItem = [&](int i) {
        // The strip's settings come with the common data, read by now.
        if (i == 1) cursor = SearchItem::ms_common.onScreenPosition;
        const std::string id = lua_get_field_string(L, "id", "");
        const std::string itemOwner = "search item '" + id + "' on " + location;
        const FieldOwner scope(itemOwner);
        lua_warn_about_fields(L, {&kSearchItemKeys}, itemOwner);
        CheckUnique(ids, id, "search items", location);
        const int price = ReadPrice(L, id, GetName());
        const std::string twinId = lua_get_field_string(L, "interactive_item_on_location_id", "");
        hgeSprite* sprite = lua_get_field_sprite(L, "sprite");
        if (sprite == nullptr) {
            CRUSH("no sprite in searchItem. id of search item: " + id + " on screen with id: " + GetName());
        }
        auto item = std::make_shared<SearchItem>(id, sprite);
        item->SetPrice(price);
        item->SetInteractiveItemId(twinId);
        const std::string piecesContext = lua_field_context(L, "pieces");
        if (!PushSubTable(L, "pieces", itemOwner)) CRUSH("no pieces in searchItem." + piecesContext);
        // An item of no piece could never be completed.
        if (lua_objlen(L, -1) == 0) CRUSH("no pieces in searchItem. (pieces is empty; " + itemOwner + ")");
        ForEachEntry(L, "pieces", itemOwner, [&](int) {
            const std::string pieceId = lua_get_field_string(L, "id", "");
            const FieldOwner pieceScope("piece '" + pieceId + "' of search item '" + id + "' on " + location);
            lua_warn_about_fields(L, {&kPieceKeys}, lua_field_owner());
            CheckUnique(pieceIds, pieceId, "pieces", location);
            hgeSprite* full = lua_get_field_sprite(L, "full_sprite");
            if (full == nullptr) CRUSH("no full_sprite in piece." + lua_field_context(L, "full_sprite"));
            // A piece shown by no sprite could never be clicked.
            hgeSprite* cut = OptionalSprite(L, "cut_sprite");
            const hgeVector position =
                lua_get_field_vector(L, "position", hgeVector(0, 0)) + Coin::ms_common.fieldOffset;
            const float rotation = lua_get_field_float(L, "rotation", 0.0f) * kDegreesToRadians;
            const float scale = lua_get_field_float(L, "scale", 1.0f);
            const int layer = lua_get_field_int(L, "layer", 0);
            const std::string usableId = lua_get_field_string(L, "usable_item_id", "");
            CheckPosition(position, pieceId, GetName());
            CheckNumber(rotation, "rotation", pieceId, GetName());
            CheckNumber(scale, "scale", pieceId, GetName());
            auto piece = std::make_shared<Piece>(pieceId, item.get(), full, cut, position.x, position.y, rotation,
                                                 scale, layer);
            CheckOnPicture(piece->GetSprite(), piece->GetPosition(), piece->GetScale(), piece->GetRotation(),
                           "its picture");
            piece->SetUsableItemId(usableId);
            piece->LoadProperties(L);
            item->AddPiece(piece);
        });
        lua_pop(L, 1);
        const hgeVector at = i == 1 ? cursor : cursor + SearchItem::ms_common.freeSpace;
        item->SetPosition(at.x, at.y);
        cursor.x += item->Width();
        item->SetLocation(this);
        m_searchItems.push_back(item);
    };
    LoadItemList(L, GetName(), location, "search_items_common_data", "search_items", SearchItem::LoadCommonData,
                 loadItem);
    for (const auto& item : m_searchItems) {
        m_clickableEntities.push_back(item.get());
        for (const auto& piece : item->GetPieces()) m_clickableEntities.push_back(piece.get());
    }
    const size_t shown = std::min(m_searchItems.size(), static_cast<size_t>(SearchItem::ms_common.renderCount));
    for (size_t k = 0; k < shown; ++k) m_searchItems[k]->Show();
}

void LocationScreen::LoadInteractiveItems(lua_State* L) {
    const std::string location = TextName();
    std::set<std::string> ids;
    const auto loadItem = [&](int) {
        const std::string id = lua_get_field_string(L, "id", "");
        const FieldOwner scope("interactive item '" + id + "' on " + location);
        lua_warn_about_fields(L, {&kTwinKeys}, lua_field_owner());
        CheckUnique(ids, id, "interactive items", location);
        const std::string panelId = lua_get_field_string(L, "id_for_episode", "");
        hgeSprite* full = lua_get_field_sprite(L, "full_sprite");
        hgeSprite* cut = lua_get_field_sprite(L, "cut_sprite");
        const hgeVector position = lua_get_field_vector(L, "position", hgeVector(0, 0)) + Coin::ms_common.fieldOffset;
        const float startScale = lua_get_field_float(L, "start_scale", 1.0f);
        const float endScale = lua_get_field_float(L, "end_scale", 1.0f);
        const float rotation = lua_get_field_float(L, "rotation", 0.0f) * kDegreesToRadians;
        const int layer = lua_get_field_int(L, "layer", 0);
        CheckPosition(position, id, GetName());
        CheckNumber(startScale, "start_scale", id, GetName());
        CheckNumber(endScale, "end_scale", id, GetName());
        CheckNumber(rotation, "rotation", id, GetName());
        auto item = std::make_shared<InteractiveItemOnLocation>(id, panelId, position, full, cut, startScale, endScale,
                                                                rotation, layer);
        item->LoadProperties(L);
        m_interactiveItems.push_back(item);
        m_clickableEntities.push_back(item.get());
    };
    LoadItemList(L, GetName(), location, "interactive_items_comon_data", "interactive_items",
                 InteractiveItemOnLocation::LoadCommonData, loadItem);
}

void LocationScreen::LoadUsableItems(lua_State* L) {
    const std::string location = TextName();
    std::set<std::string> ids;
    const auto loadItem = [&](int i) {
        const std::string id = lua_get_field_string(L, "id", "no id");
        const FieldOwner scope("usable item '" + id + "' on " + location);
        CheckUnique(ids, id, "usable items", location);
        auto item = std::make_shared<UsableItem>();
        item->Load(L, GetName());
        const hgeVector position = item->GetPosition() + Coin::ms_common.fieldOffset;
        item->SetPosition(position.x, position.y);
        // It takes a click only on its highlight.
        CheckOnPicture(item->GetHighlight(), position + item->GetHighlightOffset(), 1.0f, 0.0f, "its highlight");
        if (const std::shared_ptr<Entity>& back = item->GetBackEntity()) {
            back->SetPosition(position.x, position.y);
        }
        item->SetBlinkDelay(item->GetBlinkDelay() + static_cast<float>(i) * UsableItem::ms_common.timeForBlink, false);
        if (item->GetBackEntity()) m_clickableEntities.push_back(item->GetBackEntity().get());
        m_clickableEntities.push_back(item.get());
        item->SetLocation(this);
        m_usableItems.push_back(item);
    };
    LoadItemList(L, GetName(), location, "usable_items_common_data", "usable_items", UsableItem::LoadCommonData,
                 loadItem);
}

void LocationScreen::SortClickableEntities() {
    // Stable: entities of one layer keep the script's order, so the one drawn
    // on top is always the one that takes the click. After a click only the
    // clicked entity has changed its layer, so each entity out of place is
    // moved to its place by itself (a binary search and one move) rather
    // than sorting the whole list again.
    const auto less = [](Entity* a, Entity* b) { return a->GetLayer() < b->GetLayer(); };
    for (auto it = m_clickableEntities.begin(); it != m_clickableEntities.end(); ++it) {
        if (it == m_clickableEntities.begin() || !less(*it, *(it - 1))) continue;
        const auto place = std::upper_bound(m_clickableEntities.begin(), it, *it, less);
        std::rotate(place, it, it + 1);
    }
}

void LocationScreen::RemoveClickable(Entity* entity) {
    const auto it = std::find(m_clickableEntities.begin(), m_clickableEntities.end(), entity);
    if (it != m_clickableEntities.end()) m_clickableEntities.erase(it);
}

void LocationScreen::RemoveSearchItemEntities(SearchItem* item) {
    for (const auto& piece : item->GetPieces()) RemoveClickable(piece.get());
    RemoveClickable(item);
}

int LocationScreen::GetSearchItemById(const std::string& id) const {
    for (size_t i = 0; i < m_searchItems.size(); ++i) {
        if (m_searchItems[i]->GetName() == id) return static_cast<int>(i);
    }
    CRUSH("can't find search item by id: " + id + " (" + TextName() + ")");
}

std::shared_ptr<LocationScreen> LocationScreen::Current() {
    return std::dynamic_pointer_cast<LocationScreen>(ScreenRegistry::GetCurrentScreen());
}
