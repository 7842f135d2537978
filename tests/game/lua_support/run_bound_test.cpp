// Scripts that never return to the game: stopped at the run bound with an
// error that names where they were, failing as any script error there does.
#include "lua_support/run_bound.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace {

// A small bound for the test's scope, so that a loop is stopped quickly.
class SmallBound {
public:
    explicit SmallBound(double seconds) : old_(lua_set_run_bound(seconds)) {}
    ~SmallBound() { lua_set_run_bound(old_); }
    SmallBound(const SmallBound&) = delete;
    SmallBound& operator=(const SmallBound&) = delete;

private:
    double old_;
};

const char kStopped[] = "a script runs for more than 0.2 s without returning: an endless loop? (at ";

using RunBound = ScreenFixture;

TEST_F(RunBound, ScreenScriptThatNeverEndsFailsTheScreenNamingItsLine) {
    const SmallBound bound(0.2);
    ExpectFailure([&] { Load("g_looping", "g_looping = { controls = {} }\n\nwhile true do end\n"); },
                  std::string(kStopped) + "g_looping.lua:3)");
    // The entry is over: the next one has the whole bound again.
    EXPECT_EQ(Eval("return 'after'"), "after");
}

TEST_F(RunBound, CallbackThatNeverReturnsFailsAsAScriptErrorThere) {
    const SmallBound bound(0.2);
    const struct {
        const char* what;
        const char* callback;
    } cases[] = {
        {"a loop", "function callback()\n  local n = 0\n  while true do n = n + 1 end\nend\n"},
        {"a loop that catches every error",
         "function callback()\n  while true do\n    pcall(function() while true do end end)\n  end\nend\n"},
        {"a loop in a coroutine", "function callback()\n  coroutine.wrap(function() while true do end end)()\nend\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::WriteFile(dir_ / "callbacks.lua", c.callback);
        Call("dofile('callbacks.lua')");
        lua_State* L = g_luaState;
        lua_getglobal(L, "callback");
        try {
            lua_call_direct(L, 0, 0);
            ADD_FAILURE() << "not stopped";
        } catch (const crush_exception& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("lua panic function: "), std::string::npos) << text;
            EXPECT_NE(text.find(std::string(kStopped) + "callbacks.lua:"), std::string::npos) << text;
        }
        EXPECT_EQ(lua_gettop(L), 0);
        EXPECT_EQ(Eval("return 'after'"), "after");
    }
}

}  // namespace
