// Readers of a script-table field that names a resource of the resource
// manager.
#pragma once

#include "engine/hge.h"

#include <lua.hpp>

#include <string>

class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;

// Logs the warning for a resource name that names nothing: the kind
// ("sprite", "font"), the name and the current owner (FieldOwner of
// lua_support/fields.h).
void lua_warn_unknown_resource(const char* kind, const std::string& name);
// Logs that warning for a name of an optional resource that names nothing:
// `field` of the table on the stack top gives a name of `kind` ("animation",
// "particle system"), and its reader found none (`found` false).
void lua_warn_if_names_nothing(lua_State* L, const char* field, const char* kind, bool found);

// Resources by name from the resource manager: the empty name gives none
// (null or 0); a missing field, a value that is not a name, or a name while
// there is no resource manager yet give the default. A sprite or font name
// that the manager does not know gives none and a warning in the log; so
// does a sound name that gives no sound, the warning naming the field.
hgeSprite* lua_get_field_sprite(lua_State* L, const char* field);
HEFFECT lua_get_field_effect(lua_State* L, const char* field, HEFFECT def);
hgeAnimation* lua_get_field_animation(lua_State* L, const char* field);
hgeFont* lua_get_field_font(lua_State* L, const char* field);
hgeParticleSystem* lua_get_field_particles(lua_State* L, const char* field, hgeParticleSystem* def);
