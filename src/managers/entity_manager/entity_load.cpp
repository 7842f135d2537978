// Filling an entity from its script table.
#include "helpers/values/hgevector.h"
#include "lua_support/fields.h"
#include "lua_support/text.h"
#include "managers/entity_manager/strategies.h"

#include "managers/entity_manager/animation_ex.h"
#include "crush.h"
#include "managers/resource_fields.h"

namespace {

// Script tables give rotation in degrees while strategies hold radians: a rotation of 90 becomes
// about 1.5708.
const double kRadiansPerDegree = 0.01745329238474369;

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. A key newly read by LoadFromLua must be added here too, or owners that check their tables
// will warn about it.
const FieldSpecs& Entity::TableKeys() {
    static const FieldSpecs keys = {
        {"id", FieldKind::kText},          {"sprite", FieldKind::kText},          {"animation", FieldKind::kText},
        {"particles", FieldKind::kText},   {"magic_particles", FieldKind::kText}, {"animation_ex", FieldKind::kAny},
        {"font", FieldKind::kText},        {"text", FieldKind::kText},            {"position", FieldKind::kAny},
        {"scale", FieldKind::kNumber},     {"rotation", FieldKind::kNumber},      {"layer", FieldKind::kNumber},
        {"stop_on_load", FieldKind::kFlag}, {"properties", FieldKind::kTable},
    };
    return keys;
}

// Exactly one drawable is loaded, the first found in the order sprite, animation, particles,
// magic_particles, animation_ex; a table with both "sprite" and "animation" gets the sprite. The
// field reads expect the entity table on the stack top, so anything pushed in between must be
// popped before the next read.
void Entity::LoadFromLua(lua_State* L, const std::string& screenName) {
    const std::string id = lua_get_field_string(L, "id", "");
    if (id.empty()) CRUSH("no 'id' tag in lua entity table." + lua_owner_context());
    SetName(id);
    // What the failures and warnings below name: the item that the entity
    // is, or else the entity and its screen.
    const std::string outer = lua_field_owner();
    const FieldOwner owner(outer.empty() ? "entity '" + id + "' on screen '" + screenName + "'" : outer);
    // The text opens with the quote that closes the id in the messages: id "hero" on screen "menu"
    // ends a message with 'hero' id: hero on screen: menu.
    const std::string where = "' id: " + id + " on screen: " + screenName + ".";

    const std::string spriteName = lua_get_field_string(L, "sprite", "");
    const std::string animationName = lua_get_field_string(L, "animation", "");
    const std::string particlesName = lua_get_field_string(L, "particles", "");
    const std::string magicName = lua_get_field_string(L, "magic_particles", "");
    hgeFont* font = lua_get_field_font(L, "font");
    const std::string text = lua_get_field_string(L, "text", "");

    if (!spriteName.empty() || !animationName.empty()) {
        const bool isSprite = !spriteName.empty();
        hgeSprite* sprite = isSprite ? lua_get_field_sprite(L, "sprite") : nullptr;
        hgeAnimation* animation = isSprite ? nullptr : lua_get_field_animation(L, "animation");
        if (isSprite && sprite == nullptr) {
            CRUSH("can't find sprite from lua entity: '" + id + "'." + lua_field_context(L, "sprite"));
        }
        if (!isSprite && animation == nullptr) {
            CRUSH("can't find animation from lua entity: '" + id + where + lua_field_context(L, "animation"));
        }
        const hgeVector position = lua_get_field_vector(L, "position", hgeVector(0, 0));
        const float scale = lua_get_field_float(L, "scale", 1.0f);
        const float rotation =
            static_cast<float>(lua_get_field_float(L, "rotation", 0.0f) * kRadiansPerDegree);
        const int layer = lua_get_field_int(L, "layer", 0);
        if (isSprite) {
            SetSprite(sprite);
        } else {
            SetAnimation(animation);
        }
        SetScale(scale);
        SetRotation(rotation);
        SetPosition(position.x, position.y);
        SetLayer(layer);
    } else if (!particlesName.empty()) {
        hgeParticleSystem* particles = lua_get_field_particles(L, "particles", nullptr);
        if (particles == nullptr) {
            CRUSH("can't find particles from lua entity: '" + id + where + lua_field_context(L, "particles"));
        }
        const hgeVector position = lua_get_field_vector(L, "position", hgeVector(0, 0));
        SetParticles(particles);
        SetPosition(position.x, position.y);
    } else if (!magicName.empty()) {
        // This path returns early and skips the shared ending, so it has to load the properties
        // itself.
        LoadMagicParticles(L, magicName);
        LoadProperties(L);
        return;
    } else {
        lua_getfield(L, -1, "animation_ex");
        // A table that names no drawable at all also ends here, because the missing field is
        // pushed as nil.
        if (!lua_istable(L, -1)) CRUSH("animation_ex is incorrect in entity with id:'" + id + where);
        const std::shared_ptr<AnimationEx> animation = std::make_shared<AnimationEx>();
        animation->Load(L, screenName);
        // Load leaves its table on the stack; popping it brings the entity table back to the top
        // for the reads of position, scale and layer.
        lua_pop(L, 1);
        // Load must come first, since the new strategy plays the current sequence as soon as it is
        // constructed.
        SetAnimationEx(animation);
        const hgeVector position = lua_get_field_vector(L, "position", hgeVector(0, 0));
        const float scale = lua_get_field_float(L, "scale", 1.0f);
        const int layer = lua_get_field_int(L, "layer", 0);
        SetPosition(position.x, position.y);
        SetScale(scale);
        SetLayer(layer);
    }
    // Font and text go in only after the drawable is set, because a new strategy starts without
    // them and Install does not carry them over.
    m_strategy->SetFont(font);
    m_strategy->SetText(text);
    LoadProperties(L);
}

void Entity::LoadMagicParticles(lua_State* L, const std::string& name) {
    const hgeVector position = lua_get_field_vector(L, "position", hgeVector(0, 0));
    MagicParticlesManagerNow();
    CRUSH_ASSERT_TEXT(nullptr != g_magicParticlesManager, "error", "NULL != g_magicParticlesManager");
    MagicParticles particles = g_magicParticlesManager->CreateHandle(name, position.x, position.y, true);
    SetMagicParticles(particles);
    // Needed although the effect was created at this position: Install has just moved it to the
    // entity's previous one. With an entity at (0, 0) and a table position of (100, 50), the
    // effect goes to (0, 0) and back to (100, 50) here.
    SetPosition(position.x, position.y);
    if (lua_get_field_bool(L, "stop_on_load", false)) particles.Stop();
}

// Adds to the properties already stored; a key that exists gets the new value. The stack ends as
// it began, whether or not the field is a table.
void Entity::LoadProperties(lua_State* L) {
    lua_getfield(L, -1, "properties");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            std::string key;
            std::string value;
            // The key must stay unchanged on the stack, because lua_next uses it to find the
            // following pair; only the value is popped after each round.
            if (!lua_value_text(L, -2, key) || !lua_value_text(L, -1, value))
                CRUSH("properties of entity '" + GetName() + "' must hold texts and numbers." + lua_owner_context());
            m_properties[key] = value;
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}
