/*
 * Checks the game's shared helpers: key names, the exception and assert texts, conversions, XOR
 * with a key, clamped blending, object descriptions and the user data folder. Most tests call a
 * function directly with edge values and compare the exact result, and failures are matched by
 * their message. Two tests touch state that outlives them, the global engine pointer and an
 * environment variable, and both put it right before they end.
 */
#include "common/common.h"
#include "crush.h"
#include "expect_failure.h"
#include "real_engine.h"
#include "object.h"
#include "test_support.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(KeyNames, HoldTheConstantNamesOfTheirCodes) {
    testing_support::RealEngine hge;
    InitCommon(hge.get());
    EXPECT_EQ(g_hge, hge.get());
    ASSERT_EQ(g_keyNames.size(), 256u);
    // Counting the names that are not empty catches a lost or added entry that the spot checks
    // below would miss.
    int named = 0;
    for (const auto& name : g_keyNames) named += name.empty() ? 0 : 1;
    EXPECT_EQ(named, 101);
    // The index is the key's code, and a code without a name holds an empty string.
    EXPECT_EQ(g_keyNames[0], "");
    EXPECT_EQ(g_keyNames[8], "");
    EXPECT_EQ(g_keyNames[255], "");
    EXPECT_EQ(g_keyNames[192], "HGEK_GRAVE");
    EXPECT_EQ(g_keyNames[48], "HGEK_0");
    EXPECT_EQ(g_keyNames[90], "HGEK_Z");
    EXPECT_EQ(g_keyNames[105], "HGEK_NUMPAD9");
    EXPECT_EQ(g_keyNames[123], "HGEK_F12");
    ExpectFailure([] { InitCommon(nullptr); }, "Assert error: error hge != NULL", "common");
    // The engine is destroyed at the end of this test, so the global must not go on pointing to
    // it.
    g_hge = nullptr;
}

TEST(CrushException, TextNamesFileLineAndMessage) {
    crush_exception e("x", 7, "m");
    EXPECT_STREQ(e.what(), "x(7):m\n");
    // The copy must give the same text, as an exception may be copied while it is thrown or
    // caught.
    crush_exception copy = e;
    EXPECT_STREQ(copy.what(), "x(7):m\n");
    // A file of the source tree, in src/ or not, is named from the tree's
    // root, whichever folder the build ran in.
    int line = 0;
    try {
        const char* screen = nullptr;
        // This has to stay directly above the assert: the expected text holds the assert's line,
        // taken as one more than this one.
        line = __LINE__ + 1;
        CRUSH_ASSERT(screen, "Null pointer. screen is NULL.");
    } catch (const std::exception& failure) {   // the game's exception is a standard one
        // After the message comes the asserted expression as written in the source, here `screen`.
        EXPECT_EQ(std::string(failure.what()), "tests/game/common/common_test.cpp(" + std::to_string(line) +
                                                   "):Assert error: Null pointer. screen is NULL. screen\n");
    }
}

TEST(Conversions, ColourTextsAndNumbers) {
    struct Case {
        const char* text;
        unsigned expected;
    } cases[] = {{"FF00FF00", 0xFF00FF00u}, {"10", 16u}, {"99", 0x99u}, {"-1", 0xFFFFFFFFu},
                 {"12g", 12u},           {"0x1F", 31u}, {"ff", 255u}};
    // A text of hex digits alone is read as hex, even when it looks decimal: "10" gives 16 and
    // "99" gives 0x99. Other texts are read as numbers with an optional sign or 0x, up to the
    // first character that does not fit, so "12g" gives 12 and "-1" wraps to 0xFFFFFFFF.
    for (const auto& c : cases) EXPECT_EQ(StrToIntAuto(c.text), c.expected) << c.text;
    // An empty text has no wrong character, so both checks accept it. Callers that need a digit
    // must test for emptiness themselves.
    EXPECT_TRUE(IsHexDigits(""));
    EXPECT_TRUE(IsDecimalDigits(""));
    EXPECT_FALSE(IsDecimalDigits("1a"));
    // Leading spaces are skipped and reading stops at the first character that is no digit.
    EXPECT_EQ(StrToInt("  -42xyz"), -42);
    EXPECT_FLOAT_EQ(StrToFloat("0.5s"), 0.5f);
    EXPECT_EQ(ToString(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(ToString(true), "true");
    EXPECT_EQ(ToString(-3), "-3");
    // This value is above the signed 32-bit range, so it would come out negative if it were
    // converted as an int.
    EXPECT_EQ(ToString(4000000000u), "4000000000");
}

TEST(Conversions, BooleansCaseSplittingAndBackslashes) {
    EXPECT_TRUE(StrToBool("True"));
    EXPECT_TRUE(StrToBool("TRUE"));
    // Case is ignored but spaces are not, and other words or numbers give false instead of
    // failing.
    EXPECT_FALSE(StrToBool(" true"));
    EXPECT_FALSE(StrToBool("1"));
    EXPECT_FALSE(StrToBool("yes"));
    // The last byte lies outside ASCII and must pass through both case changes untouched.
    std::string s = "MiXeD 1\xC4";
    ToUpper(s);
    EXPECT_EQ(s, "MIXED 1\xC4");
    ToLower(s);
    EXPECT_EQ(s, "mixed 1\xC4");
    // Empty pieces are dropped, and each character of the second argument is a separator of its
    // own.
    EXPECT_EQ(SplitString(",a,,b,", ","), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitString("a b;c", " ;"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(SplitString("", ",").empty());
    EXPECT_EQ(EscapeBackslashes("C:\\src\\main(3):x"), "C:\\\\src\\\\main(3):x");
}

TEST(XorWithKey, RepeatsTheKeyAndUndoesItself) {
    // XOR with zero bytes yields the key itself, so the seven bytes show the three-byte key
    // starting over: "abcabca". A second pass with the same key brings the zeros back.
    std::vector<unsigned char> buffer = {0, 0, 0, 0, 0, 0, 0};
    XorWithKey(buffer, "abc");
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "abcabca");
    XorWithKey(buffer, "abc");
    EXPECT_EQ(buffer, std::vector<unsigned char>(7, 0));
    std::vector<unsigned char> empty;
    // Either size being zero is refused, with the same message for both.
    for (const auto& call : std::vector<std::function<void()>>{[&] { XorWithKey(empty, "k"); },
                                                               [&] { XorWithKey(buffer, ""); }}) {
        ExpectFailure(call, "Assert error: error 0 != sizeData and 0 != sizeKey", "common");
    }
}

TEST(LerpClamped, ClampsTheFactor) {
    float out = 0;
    EXPECT_TRUE(LerpClampedFloat(2, 4, 0.5f, out));
    EXPECT_FLOAT_EQ(out, 3);
    // A factor below 0 gives the start value and one above 1 the end value, so 7 yields (10, 20)
    // below.
    LerpClampedFloat(2, 4, -1, out);
    EXPECT_FLOAT_EQ(out, 2);
    hgeVector v;
    EXPECT_TRUE(LerpClamped(hgeVector(0, 0), hgeVector(10, 20), 7, v));
    EXPECT_FLOAT_EQ(v.x, 10);
    EXPECT_FLOAT_EQ(v.y, 20);
}

TEST(ObjectDescribe, QuotesTheNameThenTheAddress) {
    Object user("User");
    const std::string text = user.Describe();
    // The address differs from run to run, so only the fixed beginning and the closing space are
    // checked.
    EXPECT_EQ(text.rfind("'User' 0x", 0), 0u) << text;
    EXPECT_EQ(text.back(), ' ');
    user.SetName("Other");
    EXPECT_EQ(user.GetName(), "Other");
}

TEST(UserDataPath, CreatesTheFoldersUnderTheDataHome) {
    testing_support::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    // Afterwards `old` only tells whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (dir / "deep/data").c_str(), 1);
    const std::string path = GetUserDataPath("My Game");
    EXPECT_EQ(path, dir / "deep/data/Tarsel/My Game/");
    EXPECT_TRUE(testing_support::Exists(path));
    EXPECT_TRUE(IsFileExists("/proc/self/status"));
    EXPECT_FALSE(IsFileExists(path + "none"));
    EXPECT_FALSE(IsFileExists(path));  // a folder opens for reading but is no file
    // A data home that cannot be made, and a title too long for a folder
    // name, fail with the folder text and the cause.
    const struct {
        std::string dataHome;
        std::string title;
        std::string cause;
    } failures[] = {
        {"/proc/forbidden", "x", " Neither XDG_DATA_HOME (an absolute path) nor HOME names a folder that can be made."},
        {dir / "data", std::string(5000, 'T'),
         " Can't create the folder: the folder name made from the game's title is too long (5000 bytes, at most "
         "255): '" + dir / "data/Tarsel/" + std::string(5000, 'T') + "/'."},
    };
    // The first case names a place where no folder can be made, the second a title of 5000 bytes
    // against the limit of 255.
    for (const auto& failure : failures) {
        ::setenv("XDG_DATA_HOME", failure.dataHome.c_str(), 1);
        try {
            GetUserDataPath(failure.title);
            ADD_FAILURE();
        } catch (const crush_exception& e) {
            // The text is searched for rather than compared whole, because it begins with the file
            // and line of the throw.
            EXPECT_NE(std::string(e.what()).find("):Error: can't get user path to application data." + failure.cause +
                                                 "\n"),
                      std::string::npos)
                << e.what();
        }
    }
    // A variable that was not set before is removed, since leaving it empty would not be the same
    // state.
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
