/*
 * Checks when g_scheduleManager calls Lua functions by name, with which arguments, and what
 * happens when a callback cancels events or fails. The fixture's Lua functions append each call to
 * the global "fired", and Fired returns that text and empties it, so each check sees only the
 * calls since the last one. Time moves only through the tests' own Update calls. Two C functions
 * registered in Lua let a callback change the queue while Update is still running.
 */
#include "crush.h"
#include "lua_fixture.h"
#include "managers/schedule_event_manager.h"

#include <gtest/gtest.h>

namespace {

class Schedule : public LuaFixture {
protected:
    // A call note('c', 3) adds "c(3) " to the record, while kinds adds type and value pairs such
    // as "number=5". The level 0 in broken keeps Lua from putting a source position before the
    // message, so the failure test can expect the bare text.
    std::string UserDataScript() const override {
        return "g_user_data = {}\n"
               "fired = ''\n"
               "function note(name, ...) fired = fired .. name .. '(' .. table.concat({...}, ' ') .. ') ' end\n"
               "function kinds(...) local r = {} for _, v in ipairs({...}) do"
               " r[#r + 1] = type(v) .. '=' .. tostring(v) end fired = fired .. table.concat(r, ',') end\n"
               "function broken() error('in a callback', 0) end\n";
    }
    void SetUp() override {
        LuaFixture::SetUp();
        g_scheduleManager->CancelAll();
    }
    void TearDown() override {
        g_scheduleManager->CancelAll();
        EXPECT_EQ(lua_get_stack(), "");
        LuaFixture::TearDown();
    }
    std::string Fired() {
        lua_getglobal(g_luaState, "fired");
        // Copied before the pop, after which Lua may free the string.
        std::string text = lua_tostring(g_luaState, -1);
        lua_pop(g_luaState, 1);
        Run("fired = ''");
        return text;
    }
    // Passes the name as the first argument of note, so the record tells events with the same
    // callback apart. Returns the id that Cancel takes.
    int Add(float time, const char* name, ScheduledEvent::Param param) {
        ScheduledEvent event(time, "note");
        event.params.push_back(std::string(name));
        event.params.push_back(param);
        return g_scheduleManager->Add(event);
    }
};

TEST_F(Schedule, DueEventsFireOnceInIdOrder) {
    Add(0.3f, "c", 3);
    Add(0.05f, "a", 1);
    Add(0.0f, "b", 2);
    // The step reaches a's time exactly and passes b's. Although b was due earlier, a was added
    // first and has the lower id, so it fires first. After two such steps c still has about 0.2
    // left, and the step of 1.0 fires it once.
    g_scheduleManager->Update(0.05f);
    EXPECT_EQ(Fired(), "a(1) b(2) ");  // both due: id order
    g_scheduleManager->Update(0.05f);
    EXPECT_EQ(Fired(), "");
    g_scheduleManager->Update(1.0f);  // overshoot
    EXPECT_EQ(Fired(), "c(3) ");
    g_scheduleManager->Update(1.0f);
    EXPECT_EQ(Fired(), "");
    EXPECT_EQ(g_scheduleManager->Count(), 0u);
}

TEST_F(Schedule, ParametersKeepTheirTypes) {
    ScheduledEvent event(0.0f, "kinds");
    // Both 5 and 1.5f arrive as Lua numbers, but true must stay a boolean and not become 1.
    event.params = {5, std::string("txt"), true, 1.5f};
    g_scheduleManager->Add(event);
    g_scheduleManager->Update(0.01f);
    EXPECT_EQ(Fired(), "number=5,string=txt,boolean=true,number=1.5");
}

// Lua reaches the manager through these, as the script interface will.
int CancelId(lua_State* L) {
    g_scheduleManager->Cancel(static_cast<int>(lua_tonumber(L, 1)));
    return 0;
}
int CancelAll(lua_State*) {
    g_scheduleManager->CancelAll();
    return 0;
}

TEST_F(Schedule, CallbacksCancelOthersThemselvesOrAll) {
    lua_register(g_luaState, "cancel_id", CancelId);
    lua_register(g_luaState, "cancel_all", CancelAll);
    Run("function cancel_other() note('other') cancel_id(victim_id) end"
        " function cancel_self() note('self') cancel_id(self_id) end"
        " function cancel_everything() note('all') cancel_all() end");

    // Events fire in id order, so cancel_other runs before the victim, which is due in the same
    // Update and must not fire any more. The second callback cancels its own event while it is
    // running.
    g_scheduleManager->Add(ScheduledEvent(0.0f, "cancel_other"));
    const int self = g_scheduleManager->Add(ScheduledEvent(0.0f, "cancel_self"));
    const int victim = Add(0.0f, "victim", 0);
    // The ids exist only once the events are added, and the callbacks need them as globals before
    // Update runs.
    Run("victim_id = " + std::to_string(victim) + " self_id = " + std::to_string(self));
    g_scheduleManager->Update(0.01f);
    EXPECT_EQ(Fired(), "other() self() ");
    EXPECT_EQ(g_scheduleManager->Count(), 0u);

    // The first callback empties the queue in mid-update: "late", due in the same step, must not
    // fire, and the events still waiting go too.
    g_scheduleManager->Add(ScheduledEvent(0.0f, "cancel_everything"));
    Add(0.0f, "late", 0);
    Add(5.0f, "later", 0);
    const int before = g_scheduleManager->Add(ScheduledEvent(9.0f, "note"));
    g_scheduleManager->Update(0.01f);
    EXPECT_EQ(Fired(), "all() ");
    EXPECT_EQ(g_scheduleManager->Count(), 0u);
    // Cancelling everything must not restart the numbering, or an id kept by a script could come
    // to mean a newer event.
    EXPECT_GT(g_scheduleManager->Add(ScheduledEvent(1.0f, "note")), before);  // ids keep growing
}

TEST_F(Schedule, FailuresNameTheCallback) {
    g_scheduleManager->Add(ScheduledEvent(0.0f, "nowhere"));
    ExpectFailure([] { g_scheduleManager->Update(0.01f); }, "can't find global function by name:nowhere");
    // Clears whatever the failed Update left queued, so the next failure can come only from
    // "broken".
    g_scheduleManager->CancelAll();
    g_scheduleManager->Add(ScheduledEvent(0.0f, "broken"));
    ExpectFailure([] { g_scheduleManager->Update(0.01f); },
                  "lua panic function: in a callback. in schedule event manager with callback = broken");
    // The running callback's name must be cleared when the callback fails too, not only when it
    // returns.
    EXPECT_TRUE(g_runningScheduledCallback.empty());
}

}  // namespace
