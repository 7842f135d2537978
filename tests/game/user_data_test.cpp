/*
 * Reads and writes the Lua table g_user_data through UserDataLuaTableWrapper and checks both the
 * stored values and the events that writes fire. The fixture supplies the table as script text and
 * makes sure a global player exists, since the events arrive through its listeners. A recorder on
 * that player keeps them in order of arrival. Keys may be dotted paths into nested tables: a read
 * that finds nothing gives 0 or empty text, while a write that cannot be done throws.
 */
#include "crush.h"
#include "lua_fixture.h"
#include "player.h"
#include "user_data_lua_table_wrapper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both event names go into one list, so a test can check the order between them as well as their
// texts.
class Recorder : public IEventListener {
public:
    void OnEvent(Event* event) override { events.push_back(event->GetName() + ":" + event->GetText()); }
    std::vector<std::string> events;
};

class UserData : public LuaFixture {
protected:
    std::string UserDataScript() const override {
        return "g_user_data = { money = 100, real = 2.9, minus = -2.9, word = 'w', nested = { inner = { v = 7 } } }\n";
    }
    void SetUp() override {
        LuaFixture::SetUp();
        if (g_player == nullptr) player_.Reset(std::make_unique<Player>("Tovan", "1", 0));
        for (const char* name : {"CHANGE_USER_PROPERTY", "USER_ADD_MONEY"}) g_player->AddListener(name, &recorder_);
    }
    void TearDown() override {
        // The player was given a pointer to recorder_, which dies with this fixture. A player that
        // was there before the test outlives it and would call a dead listener if this were left
        // out.
        for (const char* name : {"CHANGE_USER_PROPERTY", "USER_ADD_MONEY"}) g_player->RemoveListener(name, &recorder_);
        // Any value that a wrapper call left on the Lua stack during the test shows up here.
        EXPECT_EQ(lua_get_stack(), "");
        LuaFixture::TearDown();
    }
    GlobalOwner<Player> player_{g_player};
    Recorder recorder_;
};

TEST_F(UserData, Getters) {
    // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would give
    // -3.
    EXPECT_EQ(UserDataLuaTableWrapper::GetInt("real"), 2);
    EXPECT_EQ(UserDataLuaTableWrapper::GetInt("minus"), -2);
    EXPECT_EQ(UserDataLuaTableWrapper::GetInt("missing"), 0);
    EXPECT_EQ(UserDataLuaTableWrapper::GetInt("word"), 0);
    EXPECT_FLOAT_EQ(UserDataLuaTableWrapper::GetFloat("real"), 2.9f);
    EXPECT_EQ(UserDataLuaTableWrapper::GetString("missing"), "");
    EXPECT_EQ(UserDataLuaTableWrapper::GetString("money"), "100");
    EXPECT_EQ(UserDataLuaTableWrapper::GetString("nested"), "");
    EXPECT_EQ(UserDataLuaTableWrapper::GetInt("nested.inner.v"), 7);
    EXPECT_EQ(UserDataLuaTableWrapper::GetInt("nested.none.v"), 0);

    // A missing key is an ordinary case with a default, but a missing table is a failure, and its
    // message names the key being read.
    Run("g_user_data = nil");
    ExpectFailure([] { UserDataLuaTableWrapper::GetString("money"); },
                  "No USER_DATA_LUA_TABLE_NAME (g_user_data is missing, reading 'money')");
}

TEST_F(UserData, RaisingMoneyKeepsTheTotalAndFiresInOrder) {
    // The last argument is the change that led to the new value. A gain is added to money_total,
    // which is not in the table at first and so counts from 0: 5 here, 10 after the next gain.
    UserDataLuaTableWrapper::SetInt("money", 105, 5);
    EXPECT_EQ(recorder_.events,
              (std::vector<std::string>{"CHANGE_USER_PROPERTY:money", "CHANGE_USER_PROPERTY:money_total",
                                        "USER_ADD_MONEY:5"}));
    EXPECT_EQ(UserDataLuaTableWrapper::GetInt("money"), 105);
    EXPECT_EQ(UserDataLuaTableWrapper::GetInt("money_total"), 5);
    UserDataLuaTableWrapper::SetInt("money", 110, 5);
    EXPECT_EQ(UserDataLuaTableWrapper::GetInt("money_total"), 10);

    recorder_.events.clear();
    // A loss, a change of 0 and a gain of another key each fire only the plain change event, and
    // money_total stays at 10. Writing 90 over 90 still counts as a change.
    UserDataLuaTableWrapper::SetInt("money", 90, -20);
    UserDataLuaTableWrapper::SetInt("money", 90, 0);
    UserDataLuaTableWrapper::SetInt("coins", 3, 3);
    EXPECT_EQ(recorder_.events, (std::vector<std::string>{"CHANGE_USER_PROPERTY:money", "CHANGE_USER_PROPERTY:money",
                                                          "CHANGE_USER_PROPERTY:coins"}));
    EXPECT_EQ(UserDataLuaTableWrapper::GetInt("money_total"), 10);
}

TEST_F(UserData, TextRoundTripsEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    // Besides all 256 byte values, zero included, the cases hold a backslash followed by digits,
    // which must not come back as an escape, and a line end of two bytes, which must not shrink to
    // one.
    for (const std::string& text : {all, std::string("a\r\nb\"c\\d"), std::string("\\0012"), std::string()}) {
        UserDataLuaTableWrapper::SetString("text", text);
        EXPECT_EQ(UserDataLuaTableWrapper::GetString("text"), text);
    }
    UserDataLuaTableWrapper::SetString("nested.inner.label", "x\ry");
    EXPECT_EQ(UserDataLuaTableWrapper::GetString("nested.inner.label"), "x\ry");
    EXPECT_EQ(recorder_.events.back(), "CHANGE_USER_PROPERTY:nested.inner.label");
}

TEST_F(UserData, SetterFailuresCarryLuasText) {
    // The first key has no table to write into and the second has a blank in its name. Reading
    // through a missing table gave 0 above, but writing does not create it.
    for (const char* key : {"missing.deeper", "bad key"}) {
        try {
            UserDataLuaTableWrapper::SetString(key, "v");
            FAIL() << key;
        } catch (const crush_exception& e) {
            EXPECT_NE(std::string(e.what()).find("user data"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string(" (writing '") + key + "' of g_user_data)\n"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_TRUE(recorder_.events.empty());
}

}  // namespace
