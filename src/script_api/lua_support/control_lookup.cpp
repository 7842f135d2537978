/*
 * Resolves a control's text id in two steps, the screen turning it into a number and its GUI
 * finding the control, and raises the failure that names the screen.
 */
#include "script_api/lua_support/control_lookup.h"

#include "crush.h"
#include "helpers/gui/hgegui.h"
#include "iscreen.h"
#include "screen_registry.h"

hgeGUIObject* lua_find_control(const std::string& id, std::string& screenId) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    if (!screen) {
        screenId.clear();
        return nullptr;
    }
    // Set before the GUI is searched, so a failed search can still name the screen.
    screenId = screen->GetId();
    hgeGUIContainer* gui = screen->GetGui();
    return gui ? gui->FindControl(screen->GetControlId(id)) : nullptr;
}

void lua_control_not_found(const std::string& id, const std::string& screenId) {
    CRUSH("can't find control with id:'" + id + "'. on screen: '" + screenId + "'.");
}

