#include "lua_support/developer_mode.h"

bool g_developerMode = false;

// The screens of the game do not hold controls yet: there is nothing to
// enable or restore, so only the flag changes. The walk over the current
// screen's controls goes here.
void ApplyDeveloperModeToCurrentScreen(bool) {}
