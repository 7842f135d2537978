// A started Lua state of the game, run from a temporary program folder whose
// user-data script the test gives.
#pragma once

#include "expect_failure.h"
#include "lua_support/guard.h"
#include "common/engine_state.h"
#include "lua_support/control_lookup.h"
#include "lua_support/event_listener.h"
#include "lua_support/fields.h"
#include "lua_support/hge_table.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "lua_support/text.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

class LuaFixture : public ::testing::Test {
public:
    static constexpr const char* kScriptPath = "assets/data/scripts/system/g_user_data.lua";

protected:
    // The user-data script; tests override it for their own globals.
    virtual std::string UserDataScript() const { return "g_user_data = {}\n"; }

    void SetUp() override {
        char buffer[4096];
        ASSERT_NE(::getcwd(buffer, sizeof(buffer)), nullptr);
        old_dir_ = buffer;
        testing_support::MakeDirs(dir_ / "assets/data/scripts/system");
        testing_support::WriteFile(dir_ / kScriptPath, UserDataScript());
        ASSERT_EQ(::chdir(dir_.Path().c_str()), 0);
        lua_init();
    }

    void TearDown() override {
        lua_shutdown();
        ASSERT_EQ(::chdir(old_dir_.c_str()), 0);
    }

    // Runs a chunk of Lua in the game's state.
    void Run(const std::string& chunk) {
        ASSERT_EQ(luaL_dostring(g_luaState, chunk.c_str()), 0) << lua_tostring(g_luaState, -1);
    }
    // Runs the chunk as the game runs scripts: a failing function comes out
    // as the game's own exception.
    void Call(const std::string& chunk) {
        lua_State* L = g_luaState;
        ASSERT_EQ(luaL_loadstring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
        if (lua_protected_call(L, 0, 0) != 0) {
            ADD_FAILURE() << chunk << ": " << lua_value_text(L, -1);
            lua_pop(L, 1);
        }
    }

    // Runs the chunk as Call does and gives its one result as text ("" for
    // nil); a failing function comes out as the game's own exception.
    std::string Eval(const std::string& chunk) {
        lua_State* L = g_luaState;
        EXPECT_EQ(luaL_loadstring(L, chunk.c_str()), 0) << chunk;
        if (lua_protected_call(L, 0, 1) != 0) {
            ADD_FAILURE() << chunk << ": " << lua_value_text(L, -1);
            lua_pop(L, 1);
            return "";
        }
        const std::string result = lua_isnil(L, -1) ? "" : lua_tostring(L, -1);
        lua_pop(L, 1);
        return result;
    }

    testing_support::TempDir dir_;
    std::string old_dir_;
};

// A C function for the table "hge" that throws the game's failure.
inline int ThrowingHgeFunction(lua_State*) { throw std::runtime_error("thrown by an hge function"); }

// Registers hge.throw_failure through the guard that every hge function uses.
inline void RegisterThrowingFunction() {
    lua_getglobal(g_luaState, "hge");
    lua_pushcfunction(g_luaState, lua_guarded<ThrowingHgeFunction>);
    lua_setfield(g_luaState, -2, "throw_failure");
    lua_pop(g_luaState, 1);
}
