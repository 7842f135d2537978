/*
 * Passes engine states and the close request through thin functions. A null state text is replaced
 * because std::string cannot be built from null.
 */
#include "common/engine_state.h"

#include "common/game_settings.h"

void SetCloseWindow(bool close) { g_closeWindow = close; }

std::string HGE_GetStateString(HGE* hge, hgeStringState state) {
    const char* value = hge->System_GetState(state);
    return value ? value : "";
}

bool HGE_GetStateBool(HGE* hge, hgeBoolState state) { return hge->System_GetState(state); }

