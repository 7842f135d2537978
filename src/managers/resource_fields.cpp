/*
 * Turns the text in a script-table field into a resource pointer or handle. The readers share one
 * template that reads the field, settles the missing, empty and no-manager cases, and only then
 * calls the reader's own lookup in g_resourceManager. Sprite, font and sound lookups log a failed
 * name themselves; animation and particle lookups stay silent, and a caller that wants a warning
 * asks for it with lua_warn_if_names_nothing.
 */
#include "managers/resource_fields.h"

#include "common/common.h"
#include "lua_support/fields.h"
#include "lua_support/guard.h"
#include "lua_support/text.h"
#include "managers/resourse_manager.h"

#include <string>

void lua_warn_unknown_resource(const char* kind, const std::string& name) {
    if (g_hge == nullptr) return;
    const std::string fieldOwner = lua_field_owner();
    // The owner part is left out when no owner is set. With owner "door" the line reads: no sprite
    // 'key' for door.
    const std::string owner = fieldOwner.empty() ? std::string() : " for " + fieldOwner;
    g_hge->System_Log("WARNING: no %s '%s'%s: nothing is drawn with it.", kind, name.c_str(), owner.c_str());
}

void lua_warn_if_names_nothing(lua_State* L, const char* field, const char* kind, bool found) {
    // Without a resource manager the readers give the default for any name.
    if (found || g_resourceManager == nullptr) return;
    // Reads the field a second time, so the same table must still be on the stack top. A missing
    // field reads as the empty name and gives no warning.
    const std::string name = lua_get_field_string(L, field, "");
    if (!name.empty()) lua_warn_unknown_resource(kind, name);
}

namespace {

// The resource named by a field, from the resource manager's getter; `none`
// for the empty name, which needs no manager; `def` for a missing field, a
// value that is not a name, and a name while there is no resource manager.
template <typename T, typename Get>
T FieldResource(lua_State* L, const char* field, T def, T none, Get get) {
    // The value sits on the stack top until the pop below. Its text is copied into `name` first,
    // so the result does not depend on the Lua value staying alive.
    lua_read_field(L, -1, field);
    std::string name;
    const bool present = lua_value_text(L, -1, name);
    lua_pop(L, 1);
    if (!present) return def;
    // Tested before the manager, so an empty name overrides the default even when there is no
    // manager: with a default effect of 5, "" still gives 0.
    if (name.empty()) return none;
    if (g_resourceManager == nullptr) return def;
    return get(name);
}

}  // namespace

hgeSprite* lua_get_field_sprite(lua_State* L, const char* field) {
    // The lookup runs only after the template has found a manager, so it uses the pointer without
    // a test.
    return FieldResource<hgeSprite*>(L, field, nullptr, nullptr, [](const std::string& name) {
        hgeSprite* sprite = g_resourceManager->GetSprite(name);
        if (sprite == nullptr) lua_warn_unknown_resource("sprite", name);
        return sprite;
    });
}

HEFFECT lua_get_field_effect(lua_State* L, const char* field, HEFFECT def) {
    // Captures `field` so that the warning can name it; the pointer is used only during this call.
    return FieldResource<HEFFECT>(L, field, def, 0, [field](const std::string& name) {
        const HEFFECT effect = g_resourceManager->GetEffect(name, 0);
        if (effect == 0 && g_hge != nullptr) {
            const std::string fieldOwner = lua_field_owner();
            const std::string owner = fieldOwner.empty() ? std::string() : " of " + fieldOwner;
            g_hge->System_Log("WARNING: %s%s names '%s': no sound resource or sound file of that name loads; nothing "
                              "is played.",
                              field, owner.c_str(), name.c_str());
        }
        return effect;
    });
}

hgeAnimation* lua_get_field_animation(lua_State* L, const char* field) {
    // Null for an unknown name, without a log line.
    return FieldResource<hgeAnimation*>(L, field, nullptr, nullptr,
                                        [](const std::string& name) { return g_resourceManager->GetAnimation(name); });
}

hgeFont* lua_get_field_font(lua_State* L, const char* field) {
    return FieldResource<hgeFont*>(L, field, nullptr, nullptr, [](const std::string& name) {
        hgeFont* font = g_resourceManager->GetFont(name);
        if (font == nullptr) lua_warn_unknown_resource("font", name);
        return font;
    });
}

hgeParticleSystem* lua_get_field_particles(lua_State* L, const char* field, hgeParticleSystem* def) {
    return FieldResource<hgeParticleSystem*>(
        L, field, def, nullptr, [](const std::string& name) { return g_resourceManager->GetParticleSystem(name); });
}
