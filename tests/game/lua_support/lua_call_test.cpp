/*
 * Checks the bridge between the game and its Lua scripts: calls into scripts, errors coming back
 * out of them, start-up, and the lookup of screen controls that scripts name. Fixture scripts
 * supply small global functions, the tests call them by name, and most tests then compare the Lua
 * stack with its height before the call, since a leftover value would shift the next call's slots.
 * Failures take two forms: an exception, caught in the test, or the end of the process, which
 * needs a death test with a child process. The start-up tests run in a temporary folder, because
 * the script path is relative.
 */
#include "agame_window.h"
#include "common/common.h"
#include "crush.h"
#include "fake_screen.h"
#include "helpers/gui/hgegui.h"
#include "lua_fixture.h"
#include "managers/schedule_event_manager.h"
#include "player.h"
#include "tests/support/fake_hge.h"
#include "user_data_lua_table_wrapper.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

namespace {

// Calls the global function directly, as the game calls scheduled callbacks.
void CallDirect(const char* name) {
    // Pushes the function, or nil for an unknown name. The call takes it off again with 0
    // arguments and asks for 0 results, so a successful call leaves the stack as it was.
    lua_getglobal(g_luaState, name);
    lua_call_direct(g_luaState, 0, 0);
}

// Gives the tests one script function for each kind of behaviour: returning values of known types,
// failing with a text or a table, or calling an hge function that throws.
class LuaBridge : public LuaFixture {
protected:
    // Level 0 in error() keeps the script position out of the message, so the tests can compare
    // the bare 'script broke'. g_user_data has to be a table because one test sets a metatable on
    // it.
    std::string UserDataScript() const override {
        return "g_user_data = {}\n"
               "function echo(d, i, s) return d * 2, i, s .. '!' end\n"
               "function numeric_text() return '2.5' end\n"
               "function a_table() return {} end\n"
               "function cut(x) return x end\n"
               "function two() return 7, 'seven' end\n"
               "function broken() error('script broke', 0) end\n"
               "function broken_by_table() error({}) end\n"
               "function number_then_table() return 1, {} end\n"
               "function record(...) last = table.concat({...}, ',') end\n"
               "function through_hge() hge.throw_failure() end\n";
    }
};

TEST_F(LuaBridge, SignatureCallWithEveryLetterLeavesOnlyTheResults) {
    const int before = lua_gettop(g_luaState);
    double d = 0;
    int i = 0;
    const char* s = nullptr;
    // Letters before '>' describe arguments and letters after it describe results, whose pointers
    // follow the arguments. Here echo gives 1.25 * 2 = 2.5, 42 and 'hi!'. The results stay on the
    // stack for the caller to pop, so the text is compared before that.
    lua_call_function("echo", "dis>dis", 1.25, 42, "hi", &d, &i, &s);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(i, 42);
    EXPECT_STREQ(s, "hi!");
    EXPECT_EQ(lua_gettop(g_luaState), before + 3);
    lua_pop(g_luaState, 3);

    // A text that reads as a number is accepted for 'd': '2.5' arrives as 2.5.
    lua_call_function("numeric_text", ">d", &d);
    EXPECT_EQ(d, 2.5);
    lua_pop(g_luaState, 1);

    // Without '>' no result is asked for, so there is nothing to pop. The arguments are read back
    // from the global that record() sets.
    lua_call_function("record", "ss", "X", "text");
    EXPECT_EQ(lua_gettop(g_luaState), before);
    lua_getglobal(g_luaState, "last");
    EXPECT_STREQ(lua_tostring(g_luaState, -1), "X,text");
    lua_pop(g_luaState, 1);

    lua_call_function("two", ">is", &i, &s);
    EXPECT_EQ(i, 7);
    EXPECT_STREQ(s, "seven");
    // The listing starts at the top of the stack, so the text, returned last, comes before the
    // number.
    EXPECT_EQ(lua_get_stack(), "STRING NUMBER ");
    lua_pop(g_luaState, 2);
    EXPECT_EQ(lua_get_stack(), "");
}

TEST_F(LuaBridge, ArgumentsBeyondTheStackLimitRaiseAndLeaveTheStack) {
    // The 7990 slots must be granted first, or the pushes themselves would overrun the stack. The
    // call then needs 11 more, one for the function and ten for its texts.
    ASSERT_TRUE(lua_checkstack(g_luaState, 7990));
    for (int n = 0; n < 7990; ++n) lua_pushnil(g_luaState);
    ExpectFailure([] { lua_call_function("record", "ssssssssss", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"); },
                  "lua panic function: stack overflow (too many arguments)");
    // The refused call has removed whatever it had pushed, and only the filler values remain.
    EXPECT_EQ(lua_gettop(g_luaState), 7990);
    lua_settop(g_luaState, 0);
}

TEST_F(LuaBridge, IntegerResultsAreCutTowardZero) {
    // Rounding down would turn -3.9 into -4, so that case tells cutting from flooring. 1e12 does
    // not fit an int and ends at the largest one, 2147483647.
    const struct {
        double in;
        int out;
    } cases[] = {{3.9, 3}, {-3.9, -3}, {0.5, 0}, {1e12, 2147483647}};
    for (const auto& c : cases) {
        // 99 is no expected result, so a call that left the variable unwritten would show.
        int i = 99;
        lua_call_function("cut", "d>i", c.in, &i);
        EXPECT_EQ(i, c.out) << c.in;
        lua_pop(g_luaState, 1);
    }
}

TEST_F(LuaBridge, MissingFunctionRaisesAndLeavesTheStack) {
    // A marker below the call: it must be the one value left after both failures.
    lua_pushnumber(g_luaState, 1);
    Run("not_a_function = 5");
    // The first name is nil and the second holds the number 5; both are reported as a function
    // that can't be found.
    for (const char* name : {"nowhere", "not_a_function"}) {
        ExpectFailure([name] { lua_call_function(name, ""); }, std::string("Can't find Lua function:'") + name + "'.");
    }
    EXPECT_EQ(lua_get_stack(), "NUMBER ");
    lua_pop(g_luaState, 1);
}

using LuaBridgeDeathTest = LuaBridge;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has a second name here.
TEST_F(LuaBridgeDeathTest, FatalPathsEndTheProcessWithCodeOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The messages are regular expressions, hence the escaped brackets. The result number counts
    // from 1: number_then_table passes its first 'd' and fails at the second. cut gets no argument
    // and so returns nil, which is reported as missing.
    const struct {
        const char* name;
        const char* signature;
        const char* message;
    } cases[] = {
        {"broken", "", "error running function `broken': script broke"},
        {"broken_by_table", "", "error running function `broken_by_table': an error value of type table"},
        {"a_table", ">d", "wrong result type \\(result 1 of 'a_table' is a table, not a number\\)"},
        {"number_then_table", ">dd", "wrong result type \\(result 2 of 'number_then_table' is a table, not a number\\)"},
        {"cut", ">s", "wrong result type \\(result 1 of 'cut' is missing, not a text\\)"},
        {"two", "x", "invalid option \\(x\\)"},
    };
    for (const auto& c : cases) {
        double d = 0;
        double e = 0;
        // Both pointers are passed in each case, though only '>dd' asks for two numbers; a
        // variadic call may carry arguments that its signature does not name.
        EXPECT_EXIT(lua_call_function(c.name, c.signature, &d, &e), ::testing::ExitedWithCode(1), c.message) << c.name;
    }
}

TEST_F(LuaBridgeDeathTest, FatalStopIsAlsoLogged) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child keeps this test's folder
    const std::string log = dir_ / "fatal.log";
    // The block runs in the child process, so replacing g_hge there leaves this process's engine
    // pointer alone. The log file outlasts the child and is read afterwards.
    EXPECT_EXIT(
        {
            HGE* hge = hgeCreate(HGE_VERSION);   // the real engine's log file
            hge->System_SetState(HGE_LOGFILE, log.c_str());
            g_hge = hge;
            lua_call_function("broken", "");
        },
        ::testing::ExitedWithCode(1), "error running function `broken': script broke");
    EXPECT_EQ(testing_support::ReadFile(log), "error running function `broken': script broke\n");
}

TEST_F(LuaBridge, PanicHandlerThrowsTheMessage) {
    // No protected call is active here, so lua_error goes to the panic handler with this text as
    // the error value.
    lua_pushstring(g_luaState, "outside");
    ExpectFailure([] { lua_error(g_luaState); }, "lua panic function: outside");
}

// An hge function that calls back into the scripts, as event firing does.
int CallingBack(lua_State*) {
    // An exception from the inner call leaves through this C++ frame, and the lua_guarded wrapper
    // has to carry it across the script that called.
    lua_call_function("through_hge", "");
    return 0;
}

TEST_F(LuaBridge, ExceptionOfAnHgeFunctionReachesEveryKindOfCallUnchanged) {
    RegisterThrowingFunction();
    lua_register(g_luaState, "calling_back", lua_guarded<CallingBack>);
    Run("function outer() calling_back() end");
    const int before = lua_gettop(g_luaState);
    // Type, text and stack height must all survive. A relay that turned the failure into a script
    // error would change the text, for example by adding the panic prefix.
    auto expect_relayed = [&](const std::function<void()>& call, const char* what) {
        try {
            call();
            ADD_FAILURE() << what << ": nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "thrown by an hge function") << what;
        } catch (...) {
            ADD_FAILURE() << what << ": another exception";
        }
        EXPECT_EQ(lua_gettop(g_luaState), before) << what;
    };
    expect_relayed([] { lua_call_function("through_hge", ""); }, "signature call");
    expect_relayed([] { CallDirect("through_hge"); }, "direct call");
    expect_relayed(
        [] {
            // Earlier events are dropped first, so the update of 0.01 runs just this callback,
            // which is due at 0.
            g_scheduleManager->CancelAll();
            g_scheduleManager->Add(ScheduledEvent(0.0f, "through_hge"));
            g_scheduleManager->Update(0.01f);
        },
        "scheduled call");
    expect_relayed(
        [&] {
            // Lua calls __newindex only for a key the table lacks, so the setter has to write a
            // new name, 'fresh', to reach the throwing function.
            Run("setmetatable(g_user_data, {__newindex = function() hge.throw_failure() end})");
            UserDataLuaTableWrapper::SetInt("fresh", 1, 0);
        },
        "user-data setter");
    // The exception crosses two guarded functions: throw_failure inside through_hge, then
    // calling_back inside outer.
    expect_relayed([] { lua_call_function("outer", ""); }, "through two levels of scripts");
    // The name of the running callback must be cleared even when the scheduled call ends by an
    // exception.
    EXPECT_TRUE(g_runningScheduledCallback.empty());
}

TEST_F(LuaBridge, ScriptThatCatchesTheGuardedErrorFailsAsAScriptError) {
    RegisterThrowingFunction();
    // pcall takes the guarded error, so the call ends with 'later' and must not report the
    // exception caught before it.
    Run("function swallow() pcall(hge.throw_failure) error('later', 0) end");
    ExpectFailure([] { CallDirect("swallow"); }, "lua panic function: later");
    EXPECT_EQ(lua_get_stack(), "");

    // A caught guarded error is not brought back by a later script error
    // that happens to carry the same text.
    Run("function swallow_quietly() pcall(hge.throw_failure) end\n"
        "function same_text() error('thrown by an hge function', 0) end");
    lua_call_function("swallow_quietly", "");
    ExpectFailure([] { CallDirect("same_text"); }, "lua panic function: thrown by an hge function");
    EXPECT_EQ(lua_get_stack(), "");
}

TEST_F(LuaBridge, DirectCallScriptErrorReportsAsThePanicHandler) {
    // The same script function ends the process when run by lua_call_function; through the direct
    // call it becomes an exception the game can catch.
    ExpectFailure([] { CallDirect("broken"); }, "lua panic function: script broke");
    EXPECT_EQ(lua_get_stack(), "");
    // An error value that is no text says what it was.
    ExpectFailure([] { CallDirect("broken_by_table"); }, "lua panic function: an error value of type table");
    EXPECT_EQ(lua_get_stack(), "");
    // The same wording is expected when the table reaches the panic handler with no call around
    // it.
    lua_newtable(g_luaState);
    ExpectFailure([] { lua_error(g_luaState); }, "lua panic function: an error value of type table");
    lua_settop(g_luaState, 0);
}

TEST_F(LuaBridge, DofileNamesTheScriptThatCalledIt) {
    testing_support::WriteFile(dir_ / "value.lua", "return 7, 'seven'");
    testing_support::WriteFile(dir_ / "inner.lua", "-- inner\n\ndofile('gone.lua')\n");
    testing_support::WriteFile(dir_ / "broken.lua", "x = ");
    testing_support::WriteFile(dir_ / "fails.lua", "error('it broke')");
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"local a, b = dofile('value.lua') got = a .. b", ""},
        {"-- outer\ndofile('missing.lua')", "outer.lua:2: cannot open missing.lua: No such file or directory"},
        {"dofile('inner.lua')", "inner.lua:3: cannot open gone.lua: No such file or directory"},
        {"dofile('broken.lua')", "outer.lua:1: broken.lua:1: unexpected symbol near '<eof>'"},
        // An error of the script that was run is its own.
        {"dofile('fails.lua')", "fails.lua:1: it broke"},
    };
    lua_State* L = g_luaState;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        testing_support::WriteFile(dir_ / "outer.lua", c.script);
        ASSERT_EQ(luaL_loadfile(L, "outer.lua"), 0);
        // The loaded chunk is the function being called. On failure one error value is left on the
        // stack, so it is popped in that case alone.
        const bool failed = lua_protected_call(L, 0, 0) != 0;
        EXPECT_EQ(failed ? lua_error_text(L, -1) : std::string(), c.error);
        if (failed) lua_pop(L, 1);
    }
    // The first case joined both results of dofile, 7 and 'seven', so the value proves that every
    // result is handed on.
    EXPECT_EQ(Eval("return got"), "7seven");
}

TEST_F(LuaBridge, SecondInitAndTheEmptyTable) {
    // The refused second start must leave the running state usable: the hge table is still there.
    ExpectFailure([] { lua_init(hge_register); }, "second initialize of Lua.");
    Run("assert(type(hge) == 'table')");
    EXPECT_EQ(lua_get_stack(), "");
    // The empty text is contained in every name, so equal sizes mean that no listed name lacks
    // 'hge.'.
    EXPECT_EQ(lua_api_names_containing("hge.").size(), lua_api_names_containing("").size());
}

TEST_F(LuaBridge, ScriptListenerCallsItsCallbackWithNameAndText) {
    // Declared before the dispatcher, the listener is destroyed after it, so the pointer held
    // there stays valid for the dispatcher's whole life.
    LuaEventListener listener("record", "SOME_EVENT");
    EXPECT_EQ(listener.GetName(), "Lua listener: record");
    EventDispatcher dispatcher;
    dispatcher.AddListener(listener.GetEventName(), &listener);
    Event event("SOME_EVENT", "payload");
    dispatcher.DispatchEvent(&event);
    lua_getglobal(g_luaState, "last");
    EXPECT_STREQ(lua_tostring(g_luaState, -1), "SOME_EVENT,payload");
    lua_pop(g_luaState, 1);
    ExpectFailure([] { LuaEventListener empty("", "X"); }, "Assert error: empty lua callback. m_luaCallback.size() > 0");
}

// A screen whose GUI holds controls under script names.
class ScreenWithControls : public FakeScreen {
public:
    using FakeScreen::FakeScreen;
    hgeGUIContainer* GetGui() override { return &gui; }
    // -1 stands for a name without a control number.
    int GetControlId(const std::string& name) const override {
        const auto found = ids.find(name);
        return found == ids.end() ? -1 : found->second;
    }
    hgeGUIContainer gui;
    std::map<std::string, int> ids;
};

struct PlainControl : hgeGUIObject {
    explicit PlainControl(int number) { id = number; }
    void Draw() override {}
};
// Differs from its base in type alone, so a lookup can fail by class while the number is right.
struct SpecialControl : PlainControl {
    using PlainControl::PlainControl;
};

using ControlLookup = FakeEngineTest;

TEST_F(ControlLookup, FindsTheControlOfTheCurrentScreenAsTheClassAsked) {
    auto screen = std::make_shared<ScreenWithControls>("g_room");
    // 'gone' has a number but no control is added for it, which separates that failure from an
    // unknown name.
    screen->ids = {{"plain", 1}, {"special", 2}, {"gone", 3}};
    screen->gui.AddControl(new PlainControl(1));
    screen->gui.AddControl(new SpecialControl(2));
    AGameWindow::SetCurrentScreen(screen);
    EXPECT_EQ(get_control_by_id<hgeGUIObject>("plain")->id, 1);
    EXPECT_EQ(get_control_by_id<PlainControl>("special")->id, 2);
    EXPECT_EQ(get_control_by_id<SpecialControl>("special")->id, 2);

    // A control of the wrong class, a number without a control and a name without a number all
    // give the same message.
    ExpectFailure([] { get_control_by_id<SpecialControl>("plain"); },
                   "can't find control with id:'plain'. on screen: 'g_room'.");
    ExpectFailure([] { get_control_by_id<hgeGUIObject>("gone"); },
                   "can't find control with id:'gone'. on screen: 'g_room'.");
    ExpectFailure([] { get_control_by_id<hgeGUIObject>("nameless"); },
                   "can't find control with id:'nameless'. on screen: 'g_room'.");
    AGameWindow::SetCurrentScreen(std::make_shared<FakeScreen>("g_bare"));
    ExpectFailure([] { get_control_by_id<hgeGUIObject>("plain"); },
                   "can't find control with id:'plain'. on screen: 'g_bare'.");
    // Releases both screens, the bare one through the global and the first through the local
    // pointer, so that neither remains current for a later test.
    g_currentScreen.reset();
    screen.reset();
}

// The user-data script decides how the start-up ends.
class LuaStart : public ::testing::Test {
protected:
    // Starts Lua in a fresh folder holding the given script and returns the failure text, or an
    // empty text on success. An empty script means that no file is written.
    std::string Start(const std::string& script) {
        testing_support::TempDir dir;
        char buffer[4096];
        const std::string old = ::getcwd(buffer, sizeof(buffer));
        testing_support::MakeDirs(dir / "assets/data/scripts/system");
        if (!script.empty()) testing_support::WriteFile(dir / LuaFixture::kScriptPath, script);
        EXPECT_EQ(::chdir(dir.Path().c_str()), 0);
        std::string failure;
        try {
            StartGameLua(schedule_);
        } catch (const crush_exception& e) {
            failure = e.what();
        }
        // Runs after success and failure alike, since a second start on a living Lua state is
        // refused. The old folder is restored before the temporary one goes away at the return.
        lua_shutdown();
        EXPECT_EQ(::chdir(old.c_str()), 0);
        return failure;
    }
    // Handed to StartGameLua, which sets up the manager behind the global pointer; it is null
    // until then.
    GlobalOwner<ScheduleEventManager> schedule_{g_scheduleManager};
};

TEST_F(LuaStart, UserDataScriptMissingOrFailing) {
    // Only a part is compared, because the message begins with a source position.
    EXPECT_NE(Start("").find("):can't find file: 'assets/data/scripts/system/g_user_data.lua'.\n lua error: cannot open"),
              std::string::npos);
    EXPECT_NE(Start("error('bad start', 0)").find("'.\n lua error: bad start\n"), std::string::npos);
    EXPECT_NE(Start("x = = 1").find("'.\n lua error: "), std::string::npos);
    EXPECT_EQ(Start("g_user_data = {}"), "");
}

TEST_F(LuaStart, UserDataScriptMaySchedule) {
    // Null here and set after the start, so the manager is created during start-up, early enough
    // for the script's own hge.schedule calls. Of the two events one is cancelled by id and the
    // other by cancel_all, which leaves 0.
    ASSERT_EQ(g_scheduleManager, nullptr);
    EXPECT_EQ(Start("local id = hge.schedule(1000, 'Later', 1, 'two', true)\n"
                    "hge.cancel(id)\n"
                    "hge.schedule(5, 'Later')\n"
                    "hge.cancel_all()\n"),
              "");
    ASSERT_NE(g_scheduleManager, nullptr);
    EXPECT_EQ(g_scheduleManager->Count(), 0u);
}

}  // namespace
