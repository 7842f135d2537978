// The hall-of-fame record, its XML text, the password digest and the
// scrambling of the request body.
#include "trophies/hall_of_fame_data.h"
#include "trophies/password_digest.h"
#include "trophies/scramble.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// IsIntegerText looks only at how the text begins: blanks or tabs, then an optional sign, then at
// least one digit. What follows the digits is ignored, so "3 coins" passes, while "-" fails for
// want of a digit.
TEST(HallOfFameData, CostMustStartWithAnInteger) {
    struct Case {
        const char* cost;
        bool accepted;
    } cases[] = {{"12", true},  {" -7", true}, {"3 coins", true}, {"+0", true}, {"\t42x", true},
                 {"abc", false}, {"", false},   {"   ", false},    {"-", false}, {"x1", false}};
    for (const Case& c : cases) EXPECT_EQ(IsIntegerText(c.cost), c.accepted) << '"' << c.cost << '"';

    HallOfFameData data;
    // A good trophy goes in first, so the count of one below shows that the refused call added
    // nothing. The cost is kept as the text it was given, "3 coins", not cut down to 3.
    data.AddTrophy("a", "b", "c", "d", "3 coins", "f");
    try {
        data.AddTrophy("a", "b", "c", "d", "", "f");
        FAIL() << "an empty cost was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The \"cost\" parameter must have a numeric format.");
    }
    ASSERT_EQ(data.GetTrophies().size(), 1u);
    EXPECT_EQ(data.GetTrophies()[0], (HallOfFameData::Trophy{"a", "b", "c", "d", "3 coins", "f"}));
}

TEST(HallOfFameData, ClearEmptiesEverythingAndCopiesAreWhole) {
    HallOfFameData data;
    data.InitLogin("login", "digest", "game", "extra");
    for (int i = 0; i < 3; ++i) data.AddTrophy("t", "n", "e", "d", std::to_string(i), "x");
    HallOfFameData copy;
    // The copy is taken by assignment before Clear, so it must hold texts and trophies of its own:
    // sharing them with `data` would leave it empty below.
    copy = data;
    data.Clear();
    // The joined text is empty only if all four fields are, so one comparison covers them.
    EXPECT_EQ(data.GetLogin() + data.GetPasswordDigest() + data.GetGameId() + data.GetExtra(), "");
    EXPECT_TRUE(data.GetTrophies().empty());
    EXPECT_EQ(copy.GetLogin(), "login");
    EXPECT_EQ(copy.GetPasswordDigest(), "digest");
    EXPECT_EQ(copy.GetGameId(), "game");
    EXPECT_EQ(copy.GetExtra(), "extra");
    EXPECT_EQ(copy.GetTrophies().size(), 3u);
}

// The six texts of a trophy become param0 to param5 in the order AddTrophy takes them, and param6
// is "0" for both trophies here. The fourth argument of InitLogin must stay out of the body.
TEST(HallOfFameData, XmlCarriesEachTrophyInOrderWithItsCountOfTexts) {
    HallOfFameData data;
    data.InitLogin("ann", "1a2b", "larkspur", "not sent");
    data.AddTrophy("t1", "Pond", "ep1", "2026", "10", "x");
    data.AddTrophy("t2", "Lantern", "ep1", "2026", "20", "y");
    std::string body;
    ASSERT_TRUE(HallOfFameData::BuildXml(data, body));
    EXPECT_EQ(body,
              "<DATA><GAME id=\"larkspur\"/><USER login=\"ann\" pass=\"1a2b\" />"
              "<TROPHY param0=\"t1\" param1=\"Pond\" param2=\"ep1\" param3=\"2026\" param4=\"10\" param5=\"x\""
              " param6=\"0\"/>"
              "<TROPHY param0=\"t2\" param1=\"Lantern\" param2=\"ep1\" param3=\"2026\" param4=\"20\" param5=\"y\""
              " param6=\"0\"/>"
              "</DATA>");
}

// Quotes, angle brackets and ampersands in a value turn into entities, so a login that tries to
// close its attribute and open a second USER element stays one attribute value.
TEST(HallOfFameData, ValuesCannotChangeTheDocument) {
    HallOfFameData data;
    data.InitLogin("a\"/><USER login=\"admin", "d", "g&<>", "");
    std::string body;
    ASSERT_TRUE(HallOfFameData::BuildXml(data, body));
    EXPECT_EQ(body,
              "<DATA><GAME id=\"g&amp;&lt;&gt;\"/><USER login=\"a&quot;/&gt;&lt;USER login=&quot;admin\" "
              "pass=\"d\" /></DATA>");

    // A value that would have to be cut is not sent at all.
    data.InitLogin(std::string(8200, 'x'), "d", "g", "");
    // `body` still holds the document built above. A refusal has to empty it, or a caller that
    // overlooks the result would send the earlier text.
    EXPECT_FALSE(HallOfFameData::BuildXml(data, body));
    EXPECT_EQ(body, "");
    data.InitLogin("ann", "d", "g", "");
    // The login is short again, so this refusal can only come from the trophy's own long text.
    data.AddTrophy("t", std::string(8185, 'y'), "e", "d", "1", "x");
    EXPECT_FALSE(HallOfFameData::BuildXml(data, body));
}

// The server checks digests with the same constants: these values must never
// change.
TEST(PasswordDigest, IsFixedForEveryPassword) {
    // This digest has 27 digits and the two below have 28: the words are written without leading
    // zeros. Padding them to a fixed width would change such digests and break the match with the
    // server.
    EXPECT_EQ(MakePasswordDigest(""), "6eb66126fe1795dc3b54ea58f2a");
    EXPECT_EQ(MakePasswordDigest("secret"), "4ee30deef0dfb1ba57d22e65d301");
    EXPECT_EQ(MakePasswordDigest("caf\xE9"), "585c50ce712ad978154955af4fa9");
}

TEST(PasswordDigest, OnlyTheFirst64BytesCount) {
    const std::string first(64, 'p');
    EXPECT_EQ(MakePasswordDigest(first + "one"), MakePasswordDigest(first + "two"));
    EXPECT_EQ(MakePasswordDigest(first + "one"), MakePasswordDigest(first));
    // Here the difference lies in the first of exactly 64 bytes, so it must count. Without this
    // check, a digest that ignored its input would pass the two comparisons above.
    EXPECT_NE(MakePasswordDigest("q" + std::string(63, 'p')), MakePasswordDigest(first));
    // A zero byte ends the password.
    EXPECT_EQ(MakePasswordDigest(std::string("ab\0cd", 5)), MakePasswordDigest("ab"));
    // Every password gives four words below the 28-bit modulus: at most 28
    // lower-case hexadecimal digits.
    for (const std::string& password : {std::string(), std::string("\xFF\x80\x7F"), first}) {
        const std::string digest = MakePasswordDigest(password);
        // Four words of at most seven hexadecimal digits make 28. It is an upper bound only, since
        // a small word takes fewer digits.
        EXPECT_LE(digest.size(), 28u);
        EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
    }
}

TEST(Scramble, RoundTripsEveryAllowedByteAndRefusesTheRest) {
    std::string all = "line\nand\ttab";
    for (int b = 0x20; b <= 0x7F; ++b) all += static_cast<char>(b);
    std::string text = all;
    ASSERT_TRUE(ScrambleText(text));
    EXPECT_NE(text, all);
    // Four letters give four scrambled bytes, then the line feed becomes a backslash and an "n",
    // so the text grows by one byte for each line feed or tab.
    EXPECT_EQ(text.substr(0, 6), text.substr(0, 4) + "\\n");   // the escape stays as it is
    EXPECT_EQ(text.find('\n'), std::string::npos);
    ASSERT_TRUE(UnscrambleText(text));
    EXPECT_EQ(text, all);

    // A byte above 0x7F and control characters other than line feed and tab are refused. Each
    // stands after bytes that are allowed, so the unchanged text shows that ScrambleText alters
    // nothing unless it can do the whole.
    for (const char* refused : {"caf\xE9", "bell\a", "cr\r"}) {
        std::string kept = refused;
        EXPECT_FALSE(ScrambleText(kept)) << refused;
        EXPECT_EQ(kept, refused);
    }
    // Unscrambling knows a backslash only as the start of an escape, and this one is neither a
    // line feed's nor a tab's.
    std::string broken = "\\x";
    EXPECT_FALSE(UnscrambleText(broken));
}

// The server reads bodies with the same table: these bytes must never change.
// Each input is given beside its scrambled bytes, in hexadecimal.
TEST(Scramble, IsFixedForEveryByte) {
    // The 96 bytes from 0x20 to 0x7F go through in rising order. Line feed and tab lie outside
    // that range and have a case of their own: in "a\nb\tc" they come out as 5c 6e and 5c 74.
    std::string every;
    for (int b = 0x20; b <= 0x7F; ++b) every += static_cast<char>(b);
    const struct {
        std::string input;
        const char* scrambled;
    } cases[] = {
        {every,
         "5d 29 57 5f 54 6c 6b 47 27 77 5a 32 73 1f 6e 34 6a 21 74 7c 3a 3d 5b 70 5e 31 41 75 30 2b 79 45 "
         "63 62 22 4e 72 53 3b 23 68 66 46 35 43 7b 7e 4d 56 67 7f 39 33 4b 76 58 6f 7a 55 2f 48 64 3c 2d "
         "78 6d 2c 4c 37 38 3f 40 20 59 7d 2e 3e 71 42 65 61 51 60 4f 28 25 49 24 36 50 44 26 52 4a 69 2a"},
        {"<DATA><GAME id=\"larkspur\"/>",
         "30 72 62 33 62 79 30 23 62 7b 53 5d 59 37 2b 57 3e 6d 60 2e 4f 61 25 60 57 34 79"},
        {"a\nb\tc", "6d 5c 6e 2c 5c 74 4c"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.input;
        ASSERT_TRUE(ScrambleText(text)) << c.input;
        std::string hex;
        for (const char byte : text) {
            // Two digits, a blank and the closing zero fill the four bytes exactly.
            char two[4];
            std::snprintf(two, sizeof(two), "%02x ", static_cast<unsigned char>(byte));
            hex += two;
        }
        // Drops the blank after the last byte. The empty input leaves `hex` empty, and pop_back on
        // an empty string is undefined.
        if (!hex.empty()) hex.pop_back();
        EXPECT_EQ(hex, c.scrambled) << c.input;
    }
}

}  // namespace
