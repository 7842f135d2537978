// The process-wide objects hold their start values before anything runs,
// and the reset puts every one of them back. The first check runs in a fresh
// copy of the test program, where no other test has touched them.
#include "agame_window.h"
#include "common/common.h"
#include "process_state.h"
#include "debug.h"
#include "fake_screen.h"
#include "local_http_server.h"
#include "gui_common_controls/acontrol.h"
#include "gui_common_controls/console_output.h"
#include "helpers/gfx/hgeanimation.h"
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
#include "managers/audio_manager/audio_manager.h"
#include "managers/cursor_manager.h"
#include "managers/resourse_manager.h"
#include "managers/schedule_event_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "player.h"
#include "tests/support/fake_hge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Exact comparison is right here, as the settings are assigned constants and not results of
// arithmetic.
bool Same(const hgeVector& a, float x, float y) { return a.x == x && a.y == y; }

// One object or group with the result of its comparison, taken when StartChecks runs. It does not
// follow later changes, so call StartChecks again after a reset.
struct StartCheck {
    std::string name;
    bool atStart;
    // Whether the reset puts it back; the rest belong to their owners (the
    // game, a fixture), which clear them, or stay for the whole run.
    bool reset;
};

// Every process-wide object, whether it holds its start value.
std::vector<StartCheck> StartChecks() {
    std::vector<StartCheck> checks;
    // An object listed with check must also be changed in ChangeEveryObject, or
    // PutsBackEveryObject fails and names it. One listed with owned is exempt from that, but must
    // still be at its start value when ObjectsNotAtStart is called.
    auto check = [&](bool atStart, const char* name) { checks.push_back({name, atStart, true}); };
    auto owned = [&](bool atStart, const char* name) { checks.push_back({name, atStart, false}); };
    check(AGameWindow::ms_hge == nullptr, "ms_hge");
    owned(AGameWindow::ms_gameWindow == nullptr, "ms_gameWindow");
    check(AGameWindow::counter == 0, "counter");
    check(g_screens.empty(), "g_screens");
    check(g_prevScreens.empty(), "g_prevScreens");
    check(g_sceneWorks.empty(), "g_sceneWorks");
    check(!g_currentScreen, "g_currentScreen");
    check(!g_oldScreen, "g_oldScreen");
    check(!g_nextScreen, "g_nextScreen");
    check(g_nextScreenId.empty(), "g_nextScreenId");
    check(g_fadeMode.empty(), "g_fadeMode");
    // Both the length and the time left are compared, so a timer of the right length that has
    // partly run down does not pass.
    check(g_fadeTimer.Length() == 1.0f && g_fadeTimer.Left() == 1.0f, "g_fadeTimer");
    check(g_fadeAlpha == 0, "g_fadeAlpha");
    check(!g_fadeActive, "g_fadeActive");
    check(g_fadeTime == 1.0f, "g_fadeTime");
    check(g_userDataPath.empty(), "g_userDataPath");
    owned(g_logFileName == "game.log", "g_logFileName");
    owned(g_iniFileName == "config.ini", "g_iniFileName");
    check(g_exitHandlerName == "CloseGameWindowHandler", "g_exitHandlerName");
    check(!g_closeWindow, "g_closeWindow");
    check(g_gameTitle.empty(), "g_gameTitle");
    check(g_hge == nullptr, "g_hge");
    check(g_keyNames.empty(), "g_keyNames");
    check(!g_developerMode, "g_developerMode");
    owned(g_systemFont == nullptr, "g_systemFont");
    check(g_systemCursor == nullptr, "g_systemCursor");
    check(g_debugInitCount == 0, "g_debugInitCount");
    check(g_trophiesFlag, "g_trophiesFlag");
    check(g_moreGamesFlag, "g_moreGamesFlag");
    check(g_luaState == nullptr, "g_luaState");
    check(g_runningScheduledCallback.empty(), "g_runningScheduledCallback");
    check(g_luaEventListeners.empty(), "g_luaEventListeners");
    owned(g_player == nullptr, "g_player");
    // The six managers share one entry, so a failure says "managers" without telling which pointer
    // was set.
    owned(g_audioManager == nullptr && g_cursorManager == nullptr && g_resourceManager == nullptr &&
              g_scheduleManager == nullptr && g_particleManager == nullptr && g_magicParticlesManager == nullptr,
          "managers");
    check(g_hallOfFameData.GetLogin().empty() && g_hallOfFameData.GetPasswordDigest().empty() &&
              g_hallOfFameData.GetGameId().empty() && g_hallOfFameData.GetExtra().empty() &&
              g_hallOfFameData.GetTrophies().empty(),
          "hall-of-fame data");
    // The state alone is not enough: a result code or address left from an earlier send also
    // counts as not at start.
    check(g_trophySender.GetState() == TrophySender::kArmed && g_trophySender.GetResultCode() == 0 &&
              g_trophySender.GetResultUrl().empty(),
          "trophy sender");
    check(g_serverTimeOut == 5, "g_serverTimeOut");
    // The items' shared settings as a location's tables find them.
    check(Same(SearchItem::ms_common.onScreenPosition, 100, 800) && SearchItem::ms_common.renderCount == 6,
          "search item settings");
    check(Same(Piece::ms_common.priceOffset, 0, 20) && Piece::ms_common.effectStart.empty(), "piece settings");
    check(UsableItem::ms_common.timeBeforeNextBlink == 5.0f && UsableItem::ms_common.clickedEvent.empty(),
          "usable item settings");
    check(Coin::ms_common.clickEffect.empty() && Coin::ms_common.movingSpeed == 400.0f, "coin settings");
    check(InteractiveItem::ms_common.slots.empty(), "panel item settings");
    check(InteractiveItemOnLocation::ms_common.clickEffect.empty(), "item twin settings");
    check(InteractiveItem::Panel().empty(), "panel items");
    // These counters hand out numbers to controls and scheduled events. Left advanced, they would
    // give a later test other numbers than it gets when run alone.
    check(g_nextControlId == kFirstAutomaticControlId, "g_nextControlId");
    check(g_nextScheduledId == 1, "g_nextScheduledId");
    check(ConsoleOutputText().empty(), "console output");
    return checks;
}

// Names every object whose value is not its start value; "" when all are.
std::string ObjectsNotAtStart() {
    // Each name is followed by a space, for example "g_hge g_screens ", and the text stays empty
    // when nothing is wrong. The check in the fresh process relies on that empty result.
    std::string wrong;
    for (const StartCheck& c : StartChecks()) {
        if (!c.atStart) wrong += c.name + " ";
    }
    return wrong;
}

// The threadsafe style starts the test program again for the check, so objects changed by tests in
// this process do not matter. The names go to stderr, where the pattern demands that nothing
// follows the colon, so a failure shows which objects were wrong.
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

// A send ends within its time-out.
void WaitUntilSendFinished() {
    // The loop has no limit of its own, so call it only after a send was started. With a sender
    // that is merely armed it would wait for ever.
    while (g_trophySender.GetState() != TrophySender::kFinished) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Every object that the reset looks after, away from its start value, as a
// game leaves them once its window is gone.
void ChangeEveryObject(HGE* hge) {
    UseEngine(hge);
    AGameWindow::counter = 1;
    InitCommon(hge);
    // One screen is held by both lists and by the three pointers below, so each of them has to be
    // let go for the screen to be freed.
    g_screens.push_back(std::make_shared<FakeScreen>("a"));
    g_prevScreens.push_back(g_screens.back());
    g_sceneWorks.push_back(nullptr);
    g_currentScreen = g_oldScreen = g_nextScreen = g_screens.back();
    g_nextScreenId = "next";
    g_fadeMode = "mode";
    // The new length 2 differs from the start value 1, as a started timer of length 1 could look
    // untouched.
    g_fadeTimer = FadeTimer::Started(2.0f);
    g_fadeAlpha = 0x80000000;
    g_fadeActive = true;
    g_fadeTime = 2.0f;
    g_userDataPath = "/home/player/";
    g_exitHandlerName = "OnExit";
    g_closeWindow = g_developerMode = true;
    g_gameTitle = "title";
    // The cursor is set through its owner, and g_systemCursor is what the check then looks at.
    SystemCursorOwner().Reset(std::make_unique<hgeAnimation>(0, 1, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f));
    g_debugInitCount = 1;
    g_trophiesFlag = g_moreGamesFlag = false;
    g_luaState = luaL_newstate();
    g_runningScheduledCallback = "later";
    // A null entry is enough here, as with the scene works above and the panel items below: the
    // checks ask only whether the list is empty.
    g_luaEventListeners.push_back(nullptr);
    g_hallOfFameData.InitLogin("login", "digest", "game", "extra");
    g_hallOfFameData.AddTrophy("a", "b", "c", "d", "10", "f");
    g_serverTimeOut = 1;
    // A send to a closed port of this machine.
    const std::string closed = "127.0.0.1:" + std::to_string(testing_support::LocalHttpServer::ClosedPort());
    // Nothing listens on the port, so the send ends without an answer and leaves the sender
    // finished instead of armed. The wait that follows is needed because a reset leaves a running
    // send alone, and the sender would then not be at its start value.
    g_trophySender.SendAsync(HallOfFameData(), closed, "/", nullptr, 5.0f);
    WaitUntilSendFinished();
    // One changed field is enough for each group of settings, because a group counts as at start
    // only when all its compared fields match.
    SearchItem::ms_common.onScreenPosition = hgeVector(1, 2);
    Piece::ms_common.effectStart = "start";
    UsableItem::ms_common.timeBeforeNextBlink = 1.0f;
    Coin::ms_common.clickEffect = "click";
    InteractiveItem::ms_common.slots.emplace_back(3, 4);
    InteractiveItemOnLocation::ms_common.clickEffect = "click";
    InteractiveItem::Panel().push_back(nullptr);
    // Called for its side effect: taking an id moves g_nextControlId on. The returned id is not
    // needed.
    AControl::NextAutomaticId();
    // The manager is a temporary that is gone at the end of the statement, so g_scheduleManager
    // stays null. What remains is the advanced g_nextScheduledId.
    ScheduleEventManager().Add(ScheduledEvent(1.0f, "later"));
    ConsoleWrite("output\n");
}

class ProcessWideObjectsReset : public FakeEngineTest {};

TEST_F(ProcessWideObjectsReset, PutsBackEveryObject) {
    ChangeEveryObject(&engine());
    for (const StartCheck& c : StartChecks()) {
        if (c.reset) {
            // Without this check, an object that was forgotten in ChangeEveryObject would still
            // hold its start value and pass the comparison after the reset without having tested
            // anything.
            EXPECT_FALSE(c.atStart) << c.name << " is not changed by the test";
        }
    }
    ResetProcessState();
    // This covers the owned objects as well, which ChangeEveryObject must therefore leave at their
    // start values.
    EXPECT_EQ(ObjectsNotAtStart(), "");
}

// A send still running is left to end; the next reset arms the sender again.
TEST_F(ProcessWideObjectsReset, LeavesARunningSendAlone) {
    testing_support::LocalHttpServer server{testing_support::LocalHttpServer::Silent{}};
    g_trophySender.SendAsync(HallOfFameData(), server.Address(), "/", nullptr, 30.0f);
    // The reset must come while the send is under way, so the test first waits until the request
    // has reached the server. The send's own 30 s time-out keeps it from ending by itself before
    // the state is checked.
    ASSERT_TRUE(server.WaitForRequests(1, 30));
    ResetProcessState();
    EXPECT_EQ(g_trophySender.GetState(), TrophySender::kSending);
    // Stopping the server lets the send end now instead of at its time-out. The sender must be
    // finished before the second reset, which can then arm it again.
    server.Stop();
    WaitUntilSendFinished();
    ResetProcessState();
    EXPECT_EQ(g_trophySender.GetState(), TrophySender::kArmed);
}

}  // namespace
