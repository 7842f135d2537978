// What a control needs of its graphic entities: they are made by one
// function here and driven through these calls only.
#pragma once

#include "engine/hge.h"

#include <lua.hpp>

#include <memory>
#include <string>

class Entity;

// The entity described by the table on the stack top.
std::shared_ptr<Entity> LoadControlEntity(lua_State* L, const std::string& screenName);
const std::string& GetEntityName(const Entity& entity);
void MoveEntity(Entity& entity, float dx, float dy);
void UpdateEntity(Entity& entity, float dt);
void RenderEntity(Entity& entity);
void SetEntityColor(Entity& entity, DWORD colour);
void SetEntitySuspended(Entity& entity, bool suspended);
