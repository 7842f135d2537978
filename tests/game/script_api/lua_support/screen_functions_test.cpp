// The screen and history functions of the table "hge", run from scripts.
#include "back_ground.h"
#include "gui_common_controls/image.h"
#include "screen_fixture.h"
#include "script_api/lua_support/hge_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

// A screen of no kind that records its commands, freeings and
// synchronisations, each after the scripts that the call runs: a command
// runs the script function "OnCommand", the freeing the fade-out handler.
class RecordingScreen : public AScreen {
public:
    using AScreen::AScreen;
    // lua_getglobal pushes a value in either case: the call uses up a function, the other branch
    // pops anything else.
    bool HandleCommand(int id) override {
        lua_getglobal(g_luaState, "OnCommand");
        if (lua_isfunction(g_luaState, -1)) {
            lua_call_direct(g_luaState, 0, 0);
        } else {
            lua_pop(g_luaState, 1);
        }
        // These writes to members come after the script, so a screen destroyed by its own
        // OnCommand would be writing to freed memory here. The caller has to hold the screen until
        // HandleCommand returns.
        ++calls;
        commands += std::to_string(id) + " " + GetName() + ";";
        return true;
    }
    bool FreeResources(float dt) override {
        const bool done = AScreen::FreeResources(dt);
        ++calls;
        return done;
    }
    void Sync() override { ++syncs; }
    std::string commands;
    int calls = 0;
    int syncs = 0;
};

// What waits in a dialog queue, kept apart from the control's own naming.
struct QueueEntry : IQueueControl {
    explicit QueueEntry(const std::string& name) : name(name) {}
    int GetPriority() override { return 1; }
    void Show(bool) override {}
    std::string GetName() override { return name; }
    std::string name;
};

// A control that waits in a dialog queue.
class QueuedImage : public Image, public QueueEntry {
public:
    QueuedImage(const std::string& name, float x, float y)
        : Image(name, 0, hgeBoundingRect(x, y, x + 10, y + 10), nullptr), QueueEntry(name) {}
};

// The handler is given as a name, which lets a test define Leave anew after the load and have the
// new function run. Each run of Leave adds one 'left ', so a repeated call would show in the text.
const char* const kFirst = R"(
left = ''
function Leave() left = left .. 'left ' end
g_first = {
    on_fade_out = 'Leave',
    background = { sprite = 'wide', sprites_liner_interpolation = { 'up', 'over' } },
}
)";

class ScreenFunctions : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        testing_support::WriteFile(dir_ / "second.lua", "g_second = {}");
        testing_support::WriteFile(dir_ / "selector.lua", "g_selector = {}");
    }

public:  // the checks of the case table reach these
    // The registry of each case: g_first current, then g_second and
    // g_selector loaded through the scripts.
    void Reset() {
        // Has to come first: a screen name may be registered twice, so leftovers from the previous
        // case would show up in Loaded and be found by name before the new ones.
        ClearRegistry();
        std::shared_ptr<RecordingScreen> first = Load<RecordingScreen>("g_first", kFirst);
        // Kept as a weak pointer: once the local shared pointer goes at the end of Reset, the
        // game's own references alone decide how long the screen lives.
        first_ = first;
        AGameWindow::AddScreen(first);
        AGameWindow::SetCurrentScreen(first);
        // The third argument is the kind. It decides what hge.delete_current_episode_screens
        // drops: of the two loaded here the 'selector' goes and the 'user_screen' stays.
        Run("hge.load_screen('second.lua', 'g_second', 'user_screen')");
        Run("hge.load_screen('selector.lua', 'g_selector', 'selector')");
        Run("left = ''");
    }
    // Runs "return <expression>" and writes down what it gave: texts quoted,
    // then numbers, booleans and nils, separated by blanks.
    std::string Results(const std::string& expression) {
        // By Lua's rules a call inside a comma list gives exactly one value, nil if it returns
        // nothing, while the last call gives as many as it returns. Two calls without results
        // therefore read 'nil', and one alone reads as an empty text.
        lua_State* L = g_luaState;
        const int top = lua_gettop(L);
        EXPECT_EQ(luaL_loadstring(L, ("return " + expression).c_str()), 0);
        if (lua_protected_call(L, 0, LUA_MULTRET) != 0) {
            // Copied before lua_settop, because the message may be collected once it is off the
            // stack.
            const std::string error = lua_tostring(L, -1);
            lua_settop(L, top);
            return "error: " + error;
        }
        std::ostringstream out;
        for (int n = top + 1; n <= lua_gettop(L); ++n) {
            if (n > top + 1) out << ' ';
            // Asks for the exact type, as lua_isstring accepts numbers too and would put them in
            // quotes.
            if (lua_type(L, n) == LUA_TSTRING) {
                out << '\'' << lua_tostring(L, n) << '\'';
            } else if (lua_isboolean(L, n)) {
                out << (lua_toboolean(L, n) ? "true" : "false");
            } else if (lua_isnil(L, n)) {
                out << "nil";
            } else {
                // Whatever is left goes through lua_tonumber, which gives 0 for a table or a
                // function.
                out << lua_tonumber(L, n);
            }
        }
        lua_settop(L, top);
        return out.str();
    }
    std::shared_ptr<RecordingScreen> First() { return first_.lock(); }
    static std::string Current() { return g_currentScreen ? g_currentScreen->GetId() : "none"; }
    static std::string History() {
        std::string ids;
        for (const auto& screen : g_prevScreens) ids += screen->GetId() + " ";
        return ids;
    }
    static std::string Loaded() {
        std::string ids;
        for (const auto& screen : g_screens) ids += screen->GetId() + " ";
        return ids;
    }
    // Runs the scene works above the update work to their end.
    static void RunWorks() {
        // The limit of 1000 frames turns a work that doesn't end into a failed check below instead
        // of a hang.
        for (int frame = 0; frame < 1000 && g_sceneWorks.size() > 1; ++frame) {
            // The copied pointer keeps the work alive through Do and names the one to pop, even if
            // Do pushes others above it.
            const std::shared_ptr<ISceneWork> work = AGameWindow::TopSceneWork();
            if (work->Do(0.25f)) AGameWindow::PopSceneWork(work);
        }
        EXPECT_EQ(g_sceneWorks.size(), 1u);
    }

    std::weak_ptr<RecordingScreen> first_;
};

// Each row starts from a fresh Reset, so rows can be moved or added freely. Results gives what the
// script got back; the check then looks at the globals and at the screen for what the call
// changed.
TEST_F(ScreenFunctions, EachFunctionFromAScript) {
    const struct {
        const char* expression;
        const char* results;
        std::function<void(ScreenFunctions&)> check;
    } cases[] = {
        // Fade: the form follows the argument count.
        {"hge.fade('g_second', true, 'sync')", "",
         [](ScreenFunctions&) {
             // Three arguments: the last is taken as the fade mode, and the true before it puts
             // the current screen into the history.
             EXPECT_EQ(g_nextScreenId, "g_second");
             EXPECT_EQ(g_fadeMode, "sync");
             EXPECT_EQ(History(), "g_first ");
             EXPECT_EQ(g_sceneWorks.size(), 6u);
         }},
        {"hge.fade('g_second', true, 'sync', 1)", "",
         [](ScreenFunctions&) {
             // With a fourth argument the third isn't taken as the mode, though the history entry
             // is still made. The next row passes 0, which counts as true, as in Lua.
             EXPECT_EQ(g_fadeMode, "");
             EXPECT_EQ(History(), "g_first ");
         }},
        {"hge.fade('g_second', 0)", "", [](ScreenFunctions&) { EXPECT_EQ(History(), "g_first "); }},
        {"hge.fade('g_second')", "",
         [](ScreenFunctions&) {
             EXPECT_EQ(History(), "");
             EXPECT_EQ(g_fadeMode, "");
         }},
        // The history.
        {"hge.pop_prev_screen_id(), hge.get_prev_screen_id()", "'' ''", nullptr},
        {"hge.push_prev_screen_id('g_second'), hge.get_prev_screen_id(), hge.pop_prev_screen_id(), "
         "hge.get_prev_screen_id()",
         "nil 'g_second' 'g_second' ''", nullptr},
        {"hge.push_prev_screen_id('g_none'), hge.push_prev_screen_id(), hge.get_prev_screen_id()", "nil nil ''",
         nullptr},
        // Screen data.
        {"hge.get_current_screen_id()", "'g_first'", nullptr},
        {"hge.get_screen_data_by_id('g_second')", "'second.lua' 'g_second' 'user_screen'", nullptr},
        {"hge.get_screen_data_by_id('g_first')", "'g_first.lua' 'g_first' ''", nullptr},
        {"hge.get_screen_data_by_id('g_none')", "", nullptr},
        {"hge.is_loaded_screen('g_selector'), hge.is_loaded_screen('g_none'), hge.is_loaded_screen({})",
         "true false false", nullptr},
        {"hge.dialog_queue_state()", "'Dialog Queue State:'", nullptr},
        // Switching and dropping.
        {"hge.set_screen_by_id('g_second'), hge.get_current_screen_id()", "nil 'g_second'", nullptr},
        {"hge.delete_screen_by_id('g_first'), hge.get_current_screen_id()", "nil ''",
         [](ScreenFunctions& t) {
             EXPECT_EQ(Loaded(), "g_second g_selector ");
             EXPECT_TRUE(t.first_.expired());
         }},
        {"hge.delete_screen_by_id('g_none')", "", [](ScreenFunctions&) { EXPECT_EQ(Loaded(), "g_first g_second g_selector "); }},
        {"hge.push_prev_screen_id('g_selector'), hge.push_prev_screen_id('g_second'), "
         "hge.delete_current_episode_screens()",
         "nil nil",
         [](ScreenFunctions&) {
             // The selector leaves both the registry and the history, though it was pushed first;
             // g_second, a user screen, keeps its place in both.
             EXPECT_EQ(Loaded(), "g_first g_second ");
             EXPECT_EQ(History(), "g_second ");
             EXPECT_EQ(Current(), "g_first");
         }},
        {"hge.load_screen('second.lua', 'g_second', 'common_screen'), hge.get_screen_data_by_id('g_second')",
         "nil 'second.lua' 'g_second' 'user_screen'",  // the first of a name is found
         [](ScreenFunctions&) { EXPECT_EQ(Loaded(), "g_first g_second g_selector g_second "); }},
        // Calls on the current screen.
        {"hge.leave_current_screen(), left", "nil 'left '", [](ScreenFunctions& t) { EXPECT_EQ(t.First()->calls, 1); }},
        {"hge.save_gui()", "", nullptr},
        {"hge.screen_call_on_user_click(10.9), hge.screen_call_on_user_click('-3.7')", "nil",
         [](ScreenFunctions& t) { EXPECT_EQ(t.First()->commands, "10 g_first;-3 g_first;"); }},
        {"hge.sync_screen('g_first'), hge.sync_screen('g_none')", "nil",
         [](ScreenFunctions& t) { EXPECT_EQ(t.First()->syncs, 1); }},
        {"hge.set_screen_inter_index('0.5')", "",
         [](ScreenFunctions& t) { EXPECT_EQ(t.First()->GetBackground()->GetCurrentSpritesIndex(), 0.5f); }},
        {"hge.set_screen_back('over')", "",
         [](ScreenFunctions& t) {
             // Empties the engine's record, so the quads taken next come from this Render alone.
             engine().TakeQuads();
             t.First()->Render();
             const std::vector<hgeQuad> quads = engine().TakeQuads();
             ASSERT_EQ(quads.size(), 3u);  // the new sprite, then the cross-fade's pair
             EXPECT_EQ(quads[0].v[1].x, 32);
         }},
        {"hge.set_screen_back(''), hge.set_screen_back('no such sprite')", "nil",
         [](ScreenFunctions& t) {
             ASSERT_NE(t.First()->GetBackground(), nullptr);
             engine().TakeQuads();
             t.First()->Render();
             EXPECT_EQ(engine().TakeQuads().size(), 2u);  // only the cross-fade's pair
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Reset();
        EXPECT_EQ(Results(c.expression), c.results);
        if (c.check) c.check(*this);
    }
}

TEST_F(ScreenFunctions, FailuresStopTheScript) {
    Reset();
    Run("reached = 'no'");
    ExpectFailure([&] { Results("hge.load_screen('second.lua', 'g_third', 'Location')"); },
                  "type is incorrect: 'Location'.", "script_api/lua_support");
    // Kinds are matched with their letter case: Reset loads with 'selector', while 'Selector' is
    // refused.
    ExpectFailure([&] { Results("hge.load_screen('second.lua', 'g_third', 'Selector')"); },
                  "type is incorrect: 'Selector'.", "script_api/lua_support");
    EXPECT_EQ(Results("hge.is_loaded_screen('g_third')"), "false");
    // The objects' own failures pass through unchanged.
    ExpectFailure([&] { Results("hge.set_screen_by_id('g_none')"); },
                  "Assert error: Null pointer. Screen is NULL. screen");
    ExpectFailure([&] { Results("hge.set_screen_inter_index(2.5)"); },
                  "incorrect index for SetCurrentSpritesIndex. index = 2.5 index should be in range (0:1) "
                  "(sprites_liner_interpolation of the background of screen 'g_first')");
    ExpectFailure([&] { Results("hge.load_screen('missing.lua', 'g_missing', 'common_screen')"); },
                  "cannot open missing.lua: No such file or directory");
    // A failing call never returns to the script.
    ExpectFailure([&] { Results("hge.load_screen('a', 'b', 'c') or (function() reached = 'yes' end)()"); },
                  "type is incorrect: 'c'.");
    EXPECT_EQ(Global("reached"), "no");
}

TEST_F(ScreenFunctions, AScriptErrorWhileAScreenTableIsReadReachesTheScriptsPcall) {
    Reset();
    // Any read of a missing key raises an error, and the table is empty, so loading stops at the
    // first field it reads. Level 0 keeps the file and line out of the message.
    testing_support::WriteFile(dir_ / "trap.lua",
                               "g_trap = setmetatable({}, { __index = function(t, key) "
                               "error('no field ' .. key, 0) end })");
    EXPECT_EQ(Results("pcall(hge.load_screen, 'trap.lua', 'g_trap', 'common_screen')"),
              "false 'no field on_fade_out'");
    EXPECT_EQ(Results("hge.is_loaded_screen('g_trap')"), "false");
}

TEST_F(ScreenFunctions, WithoutACurrentScreenTheyDoNothing) {
    Reset();
    AGameWindow::DeleteScreenById("g_first");
    const char* const nothing[] = {
        "hge.dialog_queue_state()",          "hge.leave_current_screen()",    "hge.save_gui()",
        "hge.set_screen_back('up')",         "hge.set_screen_inter_index(1)", "hge.screen_call_on_user_click(3)",
    };
    for (const char* expression : nothing) EXPECT_EQ(Results(expression), "") << expression;
    EXPECT_EQ(Results("hge.get_current_screen_id()"), "''");
    EXPECT_EQ(Results("hge.get_screen_data_by_id('g_second')"), "'second.lua' 'g_second' 'user_screen'");
    // The second argument asks for the current screen to be put into the history, and there is
    // none. The failure comes before anything is pushed.
    ExpectFailure([&] { Results("hge.fade('g_second', true)"); },
                  "Assert error: Can't get current screen. NULL pointer. currentScreen != NULL");
    EXPECT_EQ(History(), "");
}

TEST_F(ScreenFunctions, TheDialogQueueDumpListsEveryEntry) {
    Reset();
    hgeGUIContainer* gui = First()->GetGui();
    auto* blocker = new Image("blocker", 0, hgeBoundingRect(0, 0, 1024, 768), nullptr);
    blocker->bEnabled = true;
    gui->AddControl(blocker);
    auto* q = new QueuedImage("q", 312, 200);
    gui->AddControl(q);
    // The fraction in x shows that positions are printed as they are, not rounded to whole pixels.
    auto* alone = new QueuedImage("alone", 12.5f, 0);
    alone->bVisible = false;
    gui->AddControl(alone);
    // The front: hidden blocker before it is the visible q's own.
    IDialogQueue* queue = First()->GetDialogQueue();
    queue->Add(q);
    queue->Add(alone);
    EXPECT_EQ(Results("hge.dialog_queue_state()"),
              "'Dialog Queue State:\n"
              "0 id: q visible: 1 button: 1 but_enable: 1 pos: 312, 200\n"
              "1 id: alone visible: 0 button: 1 but_enable: 0 pos: 12.5, 0'");
}

// A script that drops or replaces the current screen from inside that
// screen's own calls: the screen lives until the call returns.
TEST_F(ScreenFunctions, AScreenDroppedFromItsOwnCallsLivesUntilTheyReturn) {
    // The screen goes directly, after a switch to another, or with a nested leave_current_screen
    // at the end. By then no screen is current, so that last call does nothing instead of running
    // the handler again.
    const char* const drops[] = {
        "hge.delete_screen_by_id('g_first')",
        "hge.set_screen_by_id('g_second'); hge.delete_screen_by_id('g_first')",
        "hge.delete_current_episode_screens(); hge.delete_screen_by_id('g_first'); hge.leave_current_screen()",
    };
    for (const char* drop : drops) {
        SCOPED_TRACE(drop);
        // From the fade-out handler that leave_current_screen runs.
        Reset();
        // Replaces the Leave that Reset has just loaded. Once it has dropped the screen,
        // RecordingScreen still counts the call in its own member.
        Run(std::string("function Leave() ") + drop + " end");
        EXPECT_EQ(Results("hge.leave_current_screen()"), "");
        // Whatever kept the screen during the call must let go of it afterwards, or the screen
        // would leak.
        EXPECT_TRUE(first_.expired());

        // From the command handler that screen_call_on_user_click runs.
        Reset();
        Run(std::string("function OnCommand() ") + drop + " end");
        EXPECT_EQ(Results("hge.screen_call_on_user_click(4)"), "");
        EXPECT_TRUE(first_.expired());
        // Reset defines Leave anew but not OnCommand, so the global has to be cleared by hand.
        Run("OnCommand = nil");
    }
}

TEST_F(ScreenFunctions, AButtonThatDropsOrLeavesItsScreenFromTheUpdate) {
    testing_support::WriteFile(dir_ / "menu.lua", R"(
        function Drop() hge.delete_screen_by_id('g_menu') end
        function Leave() hge.fade('g_second', true) end
        g_menu = { controls = {
            { kind = 'button', id = 'drop', id_in_cpp = 5, rect = {0, 0, 32, 32}, on_click = 'Drop' },
            { kind = 'button', id = 'leave', rect = {100, 0, 32, 32}, on_click = 'Leave' },
        } })");
    // 10 falls on the drop button (0 to 32), 110 on the leave button (100 to 132).
    for (float x : {10.0f, 110.0f}) {
        Reset();
        Run("hge.load_screen('menu.lua', 'g_menu', 'main_screen'); hge.set_screen_by_id('g_menu')");
        std::weak_ptr<IScreen> menu = g_currentScreen;
        AGameWindow::PushSceneWork(std::make_shared<SceneWorkUpdate>());
        // Two frames make a click: first the button goes down and is held, then it is released
        // with nothing held.
        for (std::set<int> down : {std::set<int>{HGEK_LBUTTON}, std::set<int>{}}) {
            Mouse(x, 10, down, down.empty() ? std::set<int>{HGEK_LBUTTON} : std::set<int>{}, down);
            const std::shared_ptr<ISceneWork> work = AGameWindow::TopSceneWork();
            if (work->Do(0.01f)) AGameWindow::PopSceneWork(work);
        }
        // Carries out what the click set going, such as the fade that Leave starts, before the
        // outcome is checked.
        RunWorks();
        if (x < 50) {
            EXPECT_EQ(Current(), "none");
            EXPECT_TRUE(menu.expired());
            ASSERT_EQ(engine().log.size(), 1u);  // the unhandled command, logged by the dropped screen
        } else {
            EXPECT_EQ(Current(), "g_second");
            EXPECT_EQ(History(), "g_menu ");
        }
        engine().log.clear();
    }
}

}  // namespace
