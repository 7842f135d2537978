// The process-wide objects hold their start values before anything runs. The
// check runs in a fresh copy of the test program, where no other test has
// touched them.
#include "agame_window.h"
#include "common/common.h"
#include "process_state.h"
#include "debug.h"
#include "items/coin.h"
#include "items/interactive_item/interactive_item.h"
#include "items/interactive_item/interactive_item_on_location.h"
#include "items/search_item/piece.h"
#include "items/search_item/search_item.h"
#include "items/usable_item.h"
#include "larkspur_game.h"
#include "lua_support/event_listener.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/trophy_objects.h"
#include "managers/resourse_manager.h"
#include "managers/schedule_event_manager.h"
#include "player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool Same(const hgeVector& a, float x, float y) { return a.x == x && a.y == y; }

// The items' shared settings as a location's tables find them.
bool ItemSettingsAtStart() {
    return Same(SearchItem::ms_common.onScreenPosition, 100, 800) && SearchItem::ms_common.renderCount == 6 &&
           Same(Piece::ms_common.priceOffset, 0, 20) && Piece::ms_common.effectStart.empty() &&
           UsableItem::ms_common.timeBeforeNextBlink == 5.0f && UsableItem::ms_common.clickedEvent.empty() &&
           Coin::ms_common.clickEffect.empty() && Coin::ms_common.movingSpeed == 400.0f &&
           InteractiveItem::ms_common.slots.empty() && InteractiveItemOnLocation::ms_common.clickEffect.empty();
}

// Names every object whose value is not its start value; "" when all are.
std::string ObjectsNotAtStart() {
    std::string wrong;
    auto check = [&](bool atStart, const char* name) {
        if (!atStart) wrong += std::string(name) + " ";
    };
    check(AGameWindow::ms_hge == nullptr, "ms_hge");
    check(AGameWindow::ms_gameWindow == nullptr, "ms_gameWindow");
    check(AGameWindow::counter == 0, "counter");
    check(g_screens.empty() && g_prevScreens.empty() && g_sceneWorks.empty(), "screen lists");
    check(!g_currentScreen && !g_oldScreen && !g_nextScreen, "screens");
    check(g_nextScreenId.empty() && g_fadeMode.empty(), "fade arguments");
    check(g_fadeTimer.Length() == 1.0f && g_fadeTimer.Left() == 1.0f && g_fadeAlpha == 0 && !g_fadeActive, "fade state");
    check(g_fadeTime == 1.0f, "g_fadeTime");
    check(g_userDataPath.empty(), "g_userDataPath");
    check(g_logFileName == "game.log", "g_logFileName");
    check(g_iniFileName == "config.ini", "g_iniFileName");
    check(g_exitHandlerName == "CloseGameWindowHandler", "g_exitHandlerName");
    check(!g_closeWindow, "g_closeWindow");
    check(g_gameTitle.empty(), "g_gameTitle");
    check(g_hge == nullptr && g_keyNames.empty(), "common engine pointer and key names");
    check(g_systemFont == nullptr && g_systemCursor == nullptr && g_debugInitCount == 0, "debug resources");
    check(g_trophiesFlag && g_moreGamesFlag, "settings flags");
    check(g_luaState == nullptr, "g_luaState");
    check(g_runningScheduledCallback.empty(), "g_runningScheduledCallback");
    check(g_luaEventListeners.empty(), "g_luaEventListeners");
    check(g_player == nullptr, "g_player");
    check(g_resourceManager == nullptr, "g_resourceManager");
    check(g_scheduleManager == nullptr, "g_scheduleManager");
    check(g_hallOfFameData.GetLogin().empty() && g_hallOfFameData.GetPasswordDigest().empty() &&
              g_hallOfFameData.GetGameId().empty() && g_hallOfFameData.GetExtra().empty() &&
              g_hallOfFameData.GetTrophies().empty(),
          "hall-of-fame data");
    check(g_trophySender.GetState() == TrophySender::kArmed && g_trophySender.GetResultCode() == 0 &&
              g_trophySender.GetResultUrl().empty(),
          "trophy sender");
    check(g_serverTimeOut == 5, "g_serverTimeOut");
    check(ItemSettingsAtStart(), "item settings");
    check(InteractiveItem::Panel().empty(), "panel items");
    return wrong;
}

TEST(ProcessWideObjectsDeathTest, HoldTheirStartValues) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process
    EXPECT_EXIT(
        {
            const std::string wrong = ObjectsNotAtStart();
            std::fputs(("not at start: " + wrong).c_str(), stderr);
            std::exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "not at start: $");
}

// What a game changes, the reset puts back (the rest, such as the key
// names, a later game sets again).
TEST(ProcessWideObjects, ResetPutsBackWhatAGameChanged) {
    g_fadeTime = 2.0f;
    g_fadeAlpha = 0x80000000;
    g_gameTitle = "title";
    g_exitHandlerName = "OnExit";
    g_closeWindow = g_developerMode = true;
    g_trophiesFlag = false;
    g_screens.push_back(nullptr);
    g_sceneWorks.push_back(nullptr);
    g_nextScreenId = "next";
    SearchItem::ms_common.onScreenPosition = hgeVector(1, 2);
    Piece::ms_common.effectStart = "start";
    UsableItem::ms_common.timeBeforeNextBlink = 1.0f;
    Coin::ms_common.clickEffect = "click";
    InteractiveItem::ms_common.slots.emplace_back(3, 4);
    InteractiveItemOnLocation::ms_common.clickEffect = "click";
    InteractiveItem::Panel().push_back(nullptr);
    g_serverTimeOut = 1;
    g_hallOfFameData.InitLogin("login", "digest", "game", "extra");
    g_hallOfFameData.AddTrophy("a", "b", "c", "d", "10", "f");

    ResetProcessState();
    EXPECT_EQ(g_fadeTime, 1.0f);
    EXPECT_EQ(g_fadeAlpha, 0u);
    EXPECT_EQ(g_gameTitle, "");
    EXPECT_EQ(g_exitHandlerName, "CloseGameWindowHandler");
    EXPECT_FALSE(g_closeWindow || g_developerMode);
    EXPECT_TRUE(g_trophiesFlag);
    EXPECT_TRUE(g_screens.empty() && g_sceneWorks.empty() && g_nextScreenId.empty());
    EXPECT_TRUE(ItemSettingsAtStart());
    EXPECT_TRUE(InteractiveItem::Panel().empty());
    EXPECT_EQ(g_serverTimeOut, 5);
    EXPECT_TRUE(g_hallOfFameData.GetLogin().empty() && g_hallOfFameData.GetPasswordDigest().empty() &&
                g_hallOfFameData.GetTrophies().empty());
}

}  // namespace
