// Builds the controls of a script array into a GUI container.
#pragma once

#include <lua.hpp>

#include <string>

class AControl;
class IControlHost;
class hgeGUIContainer;

// Builds every control of the array on the stack top, adds it to the
// container, loads it, links it to the parent and registers it with the
// screen (either may be null); leaves the array on the stack.
void CreateControls(lua_State* L, hgeGUIContainer* gui, AControl* parent, const std::string& screenName,
                    IControlHost* screen);
