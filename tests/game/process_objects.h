// The game's process-wide objects put back to their start values, so that no
// test depends on what an earlier one in the same process left behind.
#pragma once

#include "agame_window.h"
#include "common/common.h"
#include "lua_support/event_listener.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "managers/audio_manager.h"
#include "managers/cursor_manager.h"
#include "managers/resourse_manager.h"
#include "managers/schedule_event_manager.h"
#include "player.h"

// Frees what the objects own and sets each to its start value. The window
// (ms_gameWindow, counter) and the debug resources live as long as their
// owners and are left alone.
inline void ResetProcessObjects() {
    ScreenRegistry::Clear();
    g_nextScreenId.clear();
    g_fadeMode.clear();
    g_fadeTimer = 0.0f;
    g_fadeAlpha = 0;
    g_fadeActive = false;
    g_fadeTime = 1.0f;
    g_userDataPath.clear();
    g_exitHandlerName = "CloseGameWindowHandler";
    g_closeWindow = false;
    g_gameTitle.clear();
    g_trophiesFlag = true;
    g_moreGamesFlag = true;
    g_developerMode = false;
    g_luaEventListeners.clear();
    g_runningScheduledCallback.clear();
    delete g_scheduleManager;
    g_scheduleManager = nullptr;
    lua_shutdown();
    delete g_player;
    g_player = nullptr;
    delete g_resourceManager;
    g_resourceManager = nullptr;
    delete g_cursorManager;
    g_cursorManager = nullptr;
    delete g_audioManager;
    g_audioManager = nullptr;
    if (AGameWindow::ms_gameWindow == nullptr) AGameWindow::ms_hge = nullptr;
}
