/*
 * Checks how the typed readers turn fields of a Lua table into C++ values, and when they fall back
 * to a default or raise. Before each test the fixture leaves one table of samples on top of the
 * stack, where the readers look for their fields. Afterwards that table must be the only value
 * left, so a reader that leaves something behind fails its test. Expected failures go through a
 * helper that restores the stack and returns the message.
 */
#include "crush.h"
#include "lua_fixture.h"

#include <gtest/gtest.h>

namespace {

class LuaFields : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        Run("t = { vec = {3, 4}, keyed = {x = 1, y = 2}, rect = {10, 20, 30, 40}, short_rect = {10, 20, 30},"
            " num = 2.5, num_text = '2.5', word = 'abc', flag_false = false, zero = 0, false_text = 'false',"
            " neg = -3.9, pos = 3.9, green = 'FF00FF00', n255 = 255, tbl = {}, minus_one = '-1' }");
        lua_getglobal(g_luaState, "t");
    }
    void TearDown() override {
        EXPECT_EQ(lua_get_stack(), "TABLE ");
        lua_pop(g_luaState, 1);
        LuaFixture::TearDown();
    }
    // The failure text of a reader that raises; the stack is put back.
    template <typename F>
    std::string Failure(F read) {
        // A raising reader may leave values above this mark, and the catch cuts them off. If
        // nothing is raised the result is "", which fails the text checks that follow.
        const int top = lua_gettop(g_luaState);
        try {
            read();
        } catch (const crush_exception& e) {
            lua_settop(g_luaState, top);
            return e.what();
        }
        return "";
    }
};

TEST_F(LuaFields, Vectors) {
    lua_State* L = g_luaState;
    const hgeVector v = lua_get_field_vector(L, "vec", hgeVector(0, 0));
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, 4);
    EXPECT_EQ(lua_get_field_vector(L, "missing", hgeVector(7, 8)).y, 8);
    // Failures name the script bridge's folder as their source.
    const std::string keyed = Failure([&] { lua_get_field_vector(L, "keyed", hgeVector()); });
    const std::string number = Failure([&] { lua_get_field_vector(L, "num", hgeVector()); });
    // rfind from position 0 matches only at the start. The line number after the bracket is left
    // open.
    EXPECT_EQ(keyed.rfind("src/lua_support/fields.cpp(", 0), 0u) << keyed;
    EXPECT_NE(keyed.find("):not number (element 1 of keyed is missing)\n"), std::string::npos) << keyed;
    EXPECT_EQ(number.rfind("src/lua_support/fields.cpp(", 0), 0u) << number;
    EXPECT_NE(number.find("):ERROR: not table. (num is 2.5)\n"), std::string::npos) << number;
    // Inside a described owner, the failure names it too.
    const FieldOwner owner("piece 'p' on location 'loc'");
    // The owner stays in force until the test ends, so the failures without one are read before it
    // is made.
    const std::string owned = Failure([&] { lua_get_field_vector(L, "word", hgeVector()); });
    EXPECT_NE(owned.find("):ERROR: not table. (word is 'abc'; piece 'p' on location 'loc')\n"), std::string::npos)
        << owned;
}

TEST_F(LuaFields, Rectangles) {
    lua_State* L = g_luaState;
    const hgeBoundingRect def(1, 2, 3, 4);
    // The table holds a corner and a size: x2 is 10 + 30 = 40 and y2 is 20 + 40 = 60.
    const hgeBoundingRect r = lua_get_field_rect(L, "rect", def);
    EXPECT_EQ(r.x1, 10);
    EXPECT_EQ(r.y1, 20);
    EXPECT_EQ(r.x2, 40);
    EXPECT_EQ(r.y2, 60);
    // Unlike the vector reader, this one takes the default for a value that is not a table; only a
    // table with a missing element raises.
    for (const char* field : {"num", "word", "missing"}) EXPECT_EQ(lua_get_field_rect(L, field, def).x2, 3) << field;
    const std::string shortRect = Failure([&] { lua_get_field_rect(L, "short_rect", def); });
    EXPECT_NE(shortRect.find("):not number (element 4 of short_rect is missing)\n"), std::string::npos) << shortRect;
}

TEST_F(LuaFields, NumbersTextsFlags) {
    lua_State* L = g_luaState;
    EXPECT_EQ(lua_get_field_float(L, "num_text", 0), 2.5f);
    EXPECT_EQ(lua_get_field_float(L, "word", 9), 9.0f);
    EXPECT_EQ(lua_get_field_float(L, "flag_false", 9), 9.0f);
    EXPECT_EQ(lua_get_field_int(L, "pos", 0), 3);
    // Cut towards zero: -3.9 gives -3, where rounding down would give -4.
    EXPECT_EQ(lua_get_field_int(L, "neg", 0), -3);
    EXPECT_EQ(lua_get_field_int(L, "missing", 5), 5);

    EXPECT_EQ(lua_get_field_string(L, "word", "d"), "abc");
    EXPECT_EQ(lua_get_field_string(L, "num", "d"), "2.5");
    EXPECT_EQ(lua_get_field_string(L, "missing", "d"), "d");
    // Values without a text take the default.
    EXPECT_EQ(lua_get_field_string(L, "tbl", "d"), "d");
    EXPECT_EQ(lua_get_field_string(L, "flag_false", "d"), "d");

    // Lua's own truth rule: 0 and the text 'false' both count as true. A missing field takes the
    // default instead of false.
    EXPECT_TRUE(lua_get_field_bool(L, "zero", false));
    EXPECT_TRUE(lua_get_field_bool(L, "false_text", false));
    EXPECT_FALSE(lua_get_field_bool(L, "flag_false", true));
    EXPECT_TRUE(lua_get_field_bool(L, "missing", true));
}

TEST_F(LuaFields, Colours) {
    lua_State* L = g_luaState;
    // Hex digits in the order alpha, red, green, blue: FF, 00, FF, 00.
    const hgeFloatColor green = lua_get_field_color(L, "green", 0);
    EXPECT_EQ(green.a, 1.0f);
    EXPECT_EQ(green.r, 0.0f);
    EXPECT_EQ(green.g, 1.0f);
    EXPECT_EQ(green.b, 0.0f);
    // A number is read by its digits as hex too, so 255 becomes 0x255, which is 597.
    EXPECT_EQ(lua_get_field_color(L, "n255", 0).ToARGB(), 0x255u);
    // A negative value wraps to 32 bits, so -1 sets every bit.
    EXPECT_EQ(lua_get_field_color(L, "minus_one", 0).ToARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(lua_get_field_color(L, "missing", 0x80112233).ToARGB(), 0x80112233u);
    EXPECT_EQ(lua_get_field_color(L, "tbl", 0x80112233).ToARGB(), 0x80112233u);
}

}  // namespace
