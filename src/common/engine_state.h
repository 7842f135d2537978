// Engine states read as plain values, and the window's close request.
#pragma once

#include "engine/hge.h"

#include <string>

// Lets the window close (or keeps it open) when it is asked to.
void SetCloseWindow(bool close);
// The state's text, "" when the engine has none.
std::string HGE_GetStateString(HGE* hge, hgeStringState state);
bool HGE_GetStateBool(HGE* hge, hgeBoolState state);
