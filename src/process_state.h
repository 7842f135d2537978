// The game's process-wide objects have their one home in process_state.cpp:
// every global the game shares (declared beside their users: common.h,
// fade.h, game_settings.h, screen_registry.h, lua_state.h, player.h, the
// managers' headers and debug.h), the game window's statics, the items'
// shared settings and panel, and the owner of the system cursor animation,
// each with its start value. ResetProcessState
// puts them back to those values; the game calls it at its end, and the tests
// between their suites.
#pragma once

#include "common/global_owner.h"
#include "common/item_common_data.h"
#include "engine/hge.h"

#include <memory>
#include <vector>

class AGameWindow;
class hgeAnimation;
class InteractiveItem;

// What AGameWindow::ms_hge, ms_gameWindow and counter name.
struct GameWindowStatics {
    HGE* hge = nullptr;
    AGameWindow* window = nullptr;
    int counter = 0;
};
extern GameWindowStatics g_gameWindowStatics;

// What each item class names ms_common, and the inventory panel's items
// (InteractiveItem::Panel).
extern ItemCommonData g_itemCommonData;
extern std::vector<std::shared_ptr<InteractiveItem>> g_panelItems;

// The owner of the system cursor animation. It is the process's, not the
// game's: the animation holds a reference to the engine, which so outlives
// the game, as the failure window after a failed game expects. Its end at
// the exit gives that reference back and nothing else.
GlobalOwner<hgeAnimation>& SystemCursorOwner();

// Points the game's engine pointers (g_hge and the game window's) at `hge`.
void UseEngine(HGE* hge);

// Puts the process-wide objects back to their start values, freeing what
// they own: the screens and scene works, the panel's items, the script
// listeners, the hall-of-fame data and the Lua state. The trophy sender
// stays as it is (a send may still run). While a game window exists, its
// engine pointers, the system cursor animation and the debug count stay;
// without one they go too. The managers, the player and the system font
// belong to their owners (the game, a test's fixture), which clear the
// pointers as they delete them. Whatever holds the engine (a sprite, a font)
// must be gone by then, or the next user of the engine would find it still
// alive, with its volumes and states.
void ResetProcessState();
