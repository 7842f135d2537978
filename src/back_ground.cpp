/*
 * Builds a screen's backdrop from a Lua table, advances its entities and draws everything in
 * layers. The constructor keeps that table on the stack top while the two loaders read their
 * lists, so each loader has to pop exactly what it pushes. SetCurrentSpritesIndex writes alphas
 * into the fade's private sprite copies and stores the index, and Render uses the stored index to
 * draw the same pair. Once the fade list is loaded, the index must change only through that
 * method, or the drawn pair and its alphas stop matching.
 */
#include "back_ground.h"

#include "common/common.h"
#include "crush.h"
#include "helpers/values/hgecolor.h"
#include "helpers/gfx/hgesprite.h"
#include "helpers/values/hgevector.h"
#include "lua_support/fields.h"
#include "lua_support/table_keys.h"
#include "lua_support/text.h"
#include "managers/entity_manager/entity_manager.h"
#include "managers/resource_fields.h"
#include "managers/resourse_manager.h"

#include <cmath>

namespace {

// The sprite's own colour (that of its first vertex) with the given alpha,
// on all four vertices.
void SetAlpha(hgeSprite* sprite, float alpha) {
    hgeFloatColor color(sprite->VertexColor(0));
    // The alpha is replaced, not multiplied, so repeated index changes do not fade the sprite
    // further each time.
    color.a = alpha;
    sprite->SetTint(color.ToARGB());
}

// The fields that the constructor and the two loaders read; a new field needs an entry here as
// well as the code that reads it.
const FieldSpecs kKeys = {
    {"sprite", FieldKind::kText},
    {"position", FieldKind::kAny},
    {"parts", FieldKind::kTable},
    {"sprites_liner_interpolation", FieldKind::kTable},
};

}  // namespace

BackGround::BackGround(HGE* hge, lua_State* L, const std::string& fieldName, const std::string& screenName)
    : Object(fieldName), m_hge(hge), m_screenName(screenName) {
    lua_getfield(L, -1, fieldName.c_str());
    if (lua_isnil(L, -1)) {
        // The nil was pushed by lua_getfield too, so it is popped even on this early return.
        lua_pop(L, 1);
        return;
    }
    if (!lua_istable(L, -1)) {
        CRUSH("background is not a table. (" + fieldName + " is " + lua_value_description(L, -1) + "; screen '" +
              screenName + "')");
    }
    const FieldOwner owner("the background of screen '" + screenName + "'");
    lua_warn_about_fields(L, {&kKeys}, lua_field_owner());
    SetSprite(lua_get_field_sprite(L, "sprite"));
    m_position = lua_get_field_vector(L, "position", hgeVector(0, 0));
    LoadParts(L, screenName);
    LoadInterpolation(L, screenName);
    lua_pop(L, 1);
}

// Defined here, where hgeSprite is complete: the header only declares it, and unique_ptr cannot
// delete an incomplete type.
BackGround::~BackGround() = default;

// Expects the background table on the stack top. A value that is not a table counts as no parts,
// but a row that is not a table is a failure.
void BackGround::LoadParts(lua_State* L, const std::string& screenName) {
    lua_getfield(L, -1, "parts");
    if (lua_istable(L, -1)) {
        const int count = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, -1, i);
            if (!lua_istable(L, -1)) {
                CRUSH("part have error row. (part " + ToString(i) + " is " + lua_value_description(L, -1) + "; " +
                      lua_field_owner() + ")");
            }
            const std::string id = lua_get_field_string(L, "id", "");
            const FieldOwner partOwner("part " + (id.empty() ? ToString(i) : "'" + id + "'") +
                                       " of the background of screen '" + screenName + "'");
            lua_warn_about_fields(L, {&Entity::TableKeys()}, lua_field_owner());
            const std::shared_ptr<Entity> part = std::make_shared<Entity>();
            part->LoadFromLua(L, screenName);
            m_parts.push_back(part);
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

// Copies the named sprites into the fade list, then closes the cycle. Names that find no sprite
// are skipped, so later sprites move down and the fade indices count only the sprites found.
void BackGround::LoadInterpolation(lua_State* L, const std::string& screenName) {
    lua_getfield(L, -1, "sprites_liner_interpolation");
    if (lua_istable(L, -1)) {
        const int count = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, -1, i);
            // Only texts and numbers name resources; other values name none.
            std::string name;
            const bool isName = lua_value_text(L, -1, name);
            // The name is already held in a std::string, so the Lua value can go before the
            // lookup.
            lua_pop(L, 1);
            hgeSprite* sprite = (isName && g_resourceManager != nullptr) ? g_resourceManager->GetSprite(name) : nullptr;
            if (sprite != nullptr) {
                m_interpolationSprites.push_back(std::make_unique<hgeSprite>(*sprite));
            } else if (isName && g_resourceManager != nullptr) {
                lua_warn_unknown_resource("sprite", name);
            }
        }
        // Checked before the closing copy is added, so the copy cannot make a single sprite pass
        // as two.
        if (m_interpolationSprites.size() < 2)
            CRUSH("Minimum 2 sprites needed for sprites_liner_interpolation in screen: " + screenName);
        // The closing copy lets the last sprite fade into the first: with 3 sprites the list holds
        // 4, and index 2.25 draws sprite 2 at alpha 0.75 and the copy at 0.25.
        m_interpolationSprites.push_back(std::make_unique<hgeSprite>(*m_interpolationSprites.front()));
        // Gives the first pair its alphas, 1 and 0, before anything is drawn.
        SetCurrentSpritesIndex(0);
    }
    lua_pop(L, 1);
}

void BackGround::Update(float dt) {
    for (const std::shared_ptr<Entity>& part : m_parts) part->Update(dt);
}

// Later draws cover earlier ones: the plain sprite lies lowest, then the fade pair, then the
// entities.
void BackGround::Render() {
    if (m_sprite != nullptr) m_sprite->Draw(m_position.x, m_position.y);
    if (!m_interpolationSprites.empty()) {
        const std::size_t last = m_interpolationSprites.size() - 1;
        const std::size_t i = static_cast<std::size_t>(m_currentSpritesIndex);
        m_interpolationSprites[i]->Draw(m_position.x, m_position.y);
        // At the last index there is no next sprite, so reading i + 1 would run past the list.
        if (i != last) m_interpolationSprites[i + 1]->Draw(m_position.x, m_position.y);
    }
    for (const std::shared_ptr<Entity>& part : m_parts) part->Render();
}

void BackGround::SetSprite(hgeSprite* sprite) {
    m_sprite = sprite != nullptr ? std::make_unique<hgeSprite>(*sprite) : nullptr;
}

// Alpha comes first here but last in hgeFloatColor. Packing into a DWORD leaves 8 bits a channel,
// so GetColor may return slightly rounded values.
void BackGround::SetColor(float a, float r, float g, float b) { m_color = hgeFloatColor(r, g, b, a).ToARGB(); }

void BackGround::SetCurrentSpritesIndex(float index) {
    // The size becomes a float before the subtraction, so an empty list gives -1 instead of
    // wrapping round, and the test below then rejects every index.
    const float last = static_cast<float>(m_interpolationSprites.size()) - 1.0f;
    // Written so that NaN fails too.
    if (!(index >= 0.0f && index <= last)) {
        const std::string where =
            m_interpolationSprites.empty()
                ? "the background of screen '" + m_screenName + "' has no sprites_liner_interpolation"
                : "sprites_liner_interpolation of the background of screen '" + m_screenName + "'";
        CRUSH("incorrect index for SetCurrentSpritesIndex. index = " +
              (std::isnan(index) ? std::string("nan") : ToString(index)) + " index should be in range (0:" +
              ToString(last - 1.0f) + ") (" + where + ")");
    }
    m_currentSpritesIndex = index;
    const std::size_t i = static_cast<std::size_t>(index);
    // The fraction is the next sprite's share: index 1.25 gives i = 1 and f = 0.25, so sprite 1
    // gets alpha 0.75 and sprite 2 gets 0.25.
    const float f = index - static_cast<float>(i);
    SetAlpha(m_interpolationSprites[i].get(), 1.0f - f);
    if (static_cast<float>(i) != last) SetAlpha(m_interpolationSprites[i + 1].get(), f);
}
