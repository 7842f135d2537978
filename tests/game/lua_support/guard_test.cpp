// Lua errors and the game's exceptions crossing C++ frames: destructors run,
// each kind reaches the catcher it belongs to, and the stack stays balanced.
#include "lua_fixture.h"
#include "lua_support/args.h"
#include "managers/schedule_event_manager.h"
#include "script_api/lua_support/hge_table.h"
#include "user_data_lua_table_wrapper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace {

// Counts its destructions; holds a heap text that would leak if skipped.
int g_destroyed = 0;
struct Counted {
    std::string text = std::string(100, 'x');
    ~Counted() { ++g_destroyed; }
};

// Reads t.key of its first argument while holding a Counted: a raising
// __index makes Lua's own error pass through this frame.
int ReadsKey(lua_State* L) {
    Counted held;
    lua_getfield(L, 1, "key");
    return 1;
}

// Asks for a number argument the Lua way: a wrong one raises a Lua error.
int ChecksNumber(lua_State* L) {
    Counted held;
    lua_pushnumber(L, luaL_checknumber(L, 1) + 1);
    return 1;
}

// Reads a field through the game's reader while holding a Counted.
int ReadsWithReader(lua_State* L) {
    Counted held;
    lua_pushnumber(L, lua_get_field_float(L, "key", 0));
    return 1;
}

// The game's own failure, with a payload that must come back unchanged.
struct GameFailure : std::runtime_error {
    explicit GameFailure(int code) : std::runtime_error("game failure"), code(code) {}
    int code;
};

int ThrowsGameFailure(lua_State*) {
    Counted held;
    throw GameFailure(42);
}

// Calls the script function "inner" from C++ while holding a Counted.
int CallsInner(lua_State* L) {
    Counted held;
    lua_getglobal(L, "inner");
    lua_call_direct(L, 0, 0);
    return 0;
}

class LuaGuard : public LuaFixture {
protected:
    std::string UserDataScript() const override {
        return "g_user_data = {}\n"
               "raising = setmetatable({}, {__index = function() error('boom', 0) end})\n";
    }
    void SetUp() override {
        LuaFixture::SetUp();
        g_destroyed = 0;
        lua_register(g_luaState, "reads_key", lua_guarded<ReadsKey>);
        lua_register(g_luaState, "checks_number", lua_guarded<ChecksNumber>);
        lua_register(g_luaState, "reads_with_reader", lua_guarded<ReadsWithReader>);
        lua_register(g_luaState, "throws_game_failure", lua_guarded<ThrowsGameFailure>);
        lua_register(g_luaState, "calls_inner", lua_guarded<CallsInner>);
        // A value the caller keeps below everything the tests do.
        lua_pushstring(g_luaState, "caller's");
    }
    void TearDown() override {
        EXPECT_EQ(lua_get_stack(), "STRING ");
        lua_settop(g_luaState, 0);
        LuaFixture::TearDown();
    }
    // The global `name` as text, "" when it is not one.
    std::string Global(const char* name) {
        lua_getglobal(g_luaState, name);
        const std::string text = lua_value_text(g_luaState, -1);
        lua_pop(g_luaState, 1);
        return text;
    }
};

TEST_F(LuaGuard, LuaErrorInsideARegisteredFunctionRunsItsDestructorsAndReachesEveryCatcher) {
    const struct {
        const char* call;
        const char* error;  // the end of the error text; Lua may put the script's place first
    } cases[] = {
        {"local r = reads_key(raising)", "boom"},
        {"local r = checks_number({})", ":1: bad argument #1 to 'checks_number' (number expected, got table)"},
        {"local r = reads_with_reader(raising)", "boom"},
    };
    auto ends_with = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // The script's own pcall sees Lua's error, untouched.
        g_destroyed = 0;
        Run(std::string("ok, message = pcall(function() ") + c.call + " end)");
        EXPECT_EQ(g_destroyed, 1);
        EXPECT_EQ(Global("ok"), "");
        EXPECT_TRUE(ends_with(Global("message"), c.error)) << Global("message");

        // The game's protected call sees it as a script error.
        g_destroyed = 0;
        ASSERT_EQ(luaL_loadstring(g_luaState, c.call), 0);
        EXPECT_NE(lua_protected_call(g_luaState, 0, 0), 0);
        const std::string error = lua_value_text(g_luaState, -1);
        EXPECT_TRUE(ends_with(error, c.error)) << error;
        lua_pop(g_luaState, 1);
        EXPECT_EQ(g_destroyed, 1);

        g_destroyed = 0;
        ASSERT_EQ(luaL_loadstring(g_luaState, c.call), 0);
        ExpectFailure([] { lua_call_direct(g_luaState, 0, 0); }, "lua panic function: " + error, "lua_support");
        EXPECT_EQ(g_destroyed, 1);
        EXPECT_EQ(lua_get_stack(), "STRING ");
    }
}

TEST_F(LuaGuard, GameExceptionCrossesTwoLevelsOfScriptUnchanged) {
    // game -> outer script -> calls_inner (C++) -> inner script -> C++ that throws.
    Run("function inner() throws_game_failure() end\n"
        "function outer() calls_inner() end");
    lua_getglobal(g_luaState, "outer");
    try {
        lua_call_direct(g_luaState, 0, 0);
        ADD_FAILURE() << "nothing thrown";
    } catch (const GameFailure& e) {
        EXPECT_EQ(e.code, 42);
        EXPECT_STREQ(e.what(), "game failure");
    }
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_EQ(lua_get_stack(), "STRING ");

    // A script that catches it sees its text; the game hears no more of it.
    g_destroyed = 0;
    Run("ok, message = pcall(outer)");
    EXPECT_EQ(Global("message"), "game failure");
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(LuaGuard, FailedReadOutsideScriptsLeavesTheCallersStack) {
    Run("g_user_data.a = setmetatable({}, {__index = function() error('no data', 0) end})\n"
        "setmetatable(g_user_data, {__index = function() error('no data', 0) end})\n"
        "scripts_fail = setmetatable({}, {__index = function() throws_game_failure() end})");
    const struct {
        const char* what;
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {"user-data getter", [] { UserDataLuaTableWrapper::GetInt("money"); }, "lua panic function: no data"},
        {"nested user-data getter", [] { UserDataLuaTableWrapper::GetString("a.b"); }, "lua panic function: no data"},
        {"global look-up of a signature call",
         [] {
             luaL_dostring(g_luaState, "setmetatable(_G, {__index = function() error('no global', 0) end})");
             lua_call_function("missing", "");
         },
         "lua panic function: no global"},
        {"global look-up of a scheduled call",
         [] {
             g_scheduleManager->Add(ScheduledEvent(0.0f, "missing"));
             g_scheduleManager->Update(0.01f);
         },
         "lua panic function: no global"},
    };
    g_scheduleManager->CancelAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFailure(c.read, c.message, "lua_support");
        EXPECT_EQ(lua_get_stack(), "STRING ");
    }
    g_scheduleManager->CancelAll();
    // A game exception from a metamethod comes back unchanged.
    lua_getglobal(g_luaState, "scripts_fail");
    EXPECT_THROW(lua_get_field_string(g_luaState, "name", ""), GameFailure);
    EXPECT_EQ(lua_get_stack(), "TABLE STRING ");
    lua_pop(g_luaState, 1);
}

TEST_F(LuaGuard, CaughtPanicLeavesTheStackAsTheCallerLeftIt) {
    lua_getglobal(g_luaState, "raising");
    lua_pushboolean(g_luaState, 1);
    lua_pushvalue(g_luaState, -2);
    ExpectFailure([] { lua_get_field_float(g_luaState, "x", 0); }, "lua panic function: boom", "lua_support");
    EXPECT_EQ(lua_get_stack(), "TABLE BOOL TABLE STRING ");
    lua_pop(g_luaState, 3);
}

// The table takes nothing that did not go through the guard.
static_assert(!std::is_constructible_v<HgeFunction, int, const char*, lua_CFunction>);
static_assert(!std::is_convertible_v<luaL_Reg, HgeFunction>);
static_assert(!std::is_constructible_v<HgeFunction, luaL_Reg>);
constexpr HgeFunction kWrapped = HgeFunction::Of<ThrowsGameFailure>(0, "throws");

TEST_F(LuaGuard, TableEntriesRunUnderTheGuard) {
    EXPECT_STREQ(kWrapped.Name(), "throws");
    EXPECT_NE(kWrapped.Function(), &ThrowsGameFailure);
    lua_pushcfunction(g_luaState, kWrapped.Function());
    EXPECT_THROW(lua_protected_call(g_luaState, 0, 0), GameFailure);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(hge_function_names().size(), lua_api_names_containing("hge.").size());
}

// Arguments as the table's functions read them.
int ReadArgs(lua_State* L) {
    using namespace hge_api;
    const int count = ArgCount(L);
    const std::string text = ArgText(L, 1);
    const int rounded = ArgRounded(L, 2);
    const int truncated = ArgTruncated(L, 2);
    const bool flag = ArgBool(L, 3);
    lua_pushstring(L, text.c_str());
    lua_pushinteger(L, rounded);
    lua_pushinteger(L, truncated);
    lua_pushboolean(L, flag);
    lua_pushinteger(L, count);
    return 5;
}

TEST_F(LuaGuard, ArgumentRules) {
    lua_register(g_luaState, "read_args", lua_guarded<ReadArgs>);
    const struct {
        const char* args;
        const char* result;
    } cases[] = {
        {"5, 2.5, 0", "5|2|2|true|3"},
        {"1/3, 3.5, ''", "0.33333333333333|4|3|true|3"},
        {"'t', -2.5, false", "t|-2|-2|false|3"},
        {"nil, '74.9'", "|75|74|false|2"},
        {"{}, -2.9, nil", "|-3|-2|false|3"},
        {"'x', 0/0", "x|0|0|false|2"},
        {"'x', 1e300", "x|2147483647|2147483647|false|2"},
        {"'x', -1e300, true", "x|-2147483648|-2147483648|true|3"},
        {"", "|0|0|false|0"},
    };
    for (const auto& c : cases) {
        Run(std::string("local t, r, c, b, n = read_args(") + c.args +
            ") result = t .. '|' .. r .. '|' .. c .. '|' .. tostring(b) .. '|' .. n");
        EXPECT_EQ(Global("result"), c.result) << c.args;
    }
    EXPECT_EQ(hge_api::RoundToInt(INT_MAX + 0.5), INT_MAX);
    EXPECT_EQ(hge_api::RoundToInt(std::nan("")), 0);
}

}  // namespace
