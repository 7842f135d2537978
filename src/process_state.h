// The game's process-wide objects have their one home in process_state.cpp:
// every global the game shares (declared beside their users: common.h,
// fade.h, game_settings.h, screen_registry.h, lua_state.h, player.h, the
// managers' headers and debug.h), the game window's statics, the items'
// shared settings and panel, the counters of control and scheduled-call ids,
// the console's kept output and the owner of the system cursor animation,
// each with its start value. ResetProcessState puts them back to those
// values; the game calls it at its end, and the tests between their suites.
#pragma once

#include "common/global_owner.h"
#include "common/item_common_data.h"
#include "engine/hge.h"

#include <memory>
#include <string>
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

// The ids of controls without one of their own count up from here
// (AControl::NextAutomaticId); the GUI's command ids below it are the
// screens' own.
constexpr int kFirstAutomaticControlId = 1024;
extern int g_nextControlId;
// The next id of a scheduled call (ScheduleEventManager::Add).
extern int g_nextScheduledId;
// The game's output that the developer console shows (console_output.h).
extern std::string g_consoleOutput;

// The owner of the system cursor animation. It is the process's, not the
// game's: the animation holds a reference to the engine, which so outlives
// the game, as the failure window after a failed game expects. Its end at
// the exit gives that reference back and nothing else.
GlobalOwner<hgeAnimation>& SystemCursorOwner();

// Points the game's engine pointers (g_hge and the game window's) at `hge`.
void UseEngine(HGE* hge);

// Puts the process-wide objects back to their start values, freeing what
// they own: the screens and scene works, the panel's items, the script
// listeners, the hall-of-fame data and the Lua state; the console's output
// goes too. While a game window exists, what it set up stays: its engine
// pointers, the key names, the control ids (its console holds one), the
// system cursor animation and the debug count; without one they go too, and
// the count of game windows starts again.
// The scheduled-call ids start again only once no schedule manager is left,
// so that no id names two calls of one manager. The managers, the player and
// the system font belong to their owners (the game, a test's fixture),
// which clear the pointers as they delete them. The trophy sender is armed
// again unless a send still runs: that one goes on (the sender waits for it
// as the process ends) and keeps its state. The trophy logger that the
// sender writes to stays for the whole run; it holds nothing to put back.
// Whatever holds the engine (a sprite, a font) must be gone by then, or the
// next user of the engine would find it still alive, with its volumes and
// states.
void ResetProcessState();
