// Controls are built without graphic entities for now: a script that names
// some gets a clear failure instead of a control that silently lacks them.
// No entity can exist, so the calls that drive one have nothing to do.
#include "gui_common_controls/control_entities.h"

#include "debug.h"

std::shared_ptr<Entity> LoadControlEntity(lua_State*, const std::string& screenName) {
    CRUSH("graphic entities of controls are not available yet: screen " + screenName + ".");
}

const std::string& GetEntityName(const Entity&) {
    static const std::string none;
    return none;
}

void MoveEntity(Entity&, float, float) {}
void UpdateEntity(Entity&, float) {}
void RenderEntity(Entity&) {}
void SetEntityColor(Entity&, DWORD) {}
void SetEntitySuspended(Entity&, bool) {}
