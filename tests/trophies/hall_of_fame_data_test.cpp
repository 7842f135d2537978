// The hall-of-fame record, its XML text, the password digest and the
// scrambling of the request body.
#include "trophies/hall_of_fame_data.h"
#include "trophies/password_digest.h"
#include "trophies/scramble.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(HallOfFameData, CostMustStartWithAnInteger) {
    struct Case {
        const char* cost;
        bool accepted;
    } cases[] = {{"12", true},  {" -7", true}, {"3 coins", true}, {"+0", true}, {"\t42x", true},
                 {"abc", false}, {"", false},   {"   ", false},    {"-", false}, {"x1", false}};
    for (const Case& c : cases) EXPECT_EQ(IsIntegerText(c.cost), c.accepted) << '"' << c.cost << '"';

    HallOfFameData data;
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
    copy = data;
    data.Clear();
    EXPECT_EQ(data.GetLogin() + data.GetPasswordDigest() + data.GetGameId() + data.GetExtra(), "");
    EXPECT_TRUE(data.GetTrophies().empty());
    EXPECT_EQ(copy.GetLogin(), "login");
    EXPECT_EQ(copy.GetPasswordDigest(), "digest");
    EXPECT_EQ(copy.GetGameId(), "game");
    EXPECT_EQ(copy.GetExtra(), "extra");
    EXPECT_EQ(copy.GetTrophies().size(), 3u);
}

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
    EXPECT_FALSE(HallOfFameData::BuildXml(data, body));
    EXPECT_EQ(body, "");
    data.InitLogin("ann", "d", "g", "");
    data.AddTrophy("t", std::string(8185, 'y'), "e", "d", "1", "x");
    EXPECT_FALSE(HallOfFameData::BuildXml(data, body));
}

// The server checks digests with the same constants: these values must never
// change.
TEST(PasswordDigest, IsFixedForEveryPassword) {
    EXPECT_EQ(MakePasswordDigest(""), "6edd598ad8c8199c16b8be4f1dc");
    EXPECT_EQ(MakePasswordDigest("secret"), "4e4f482c308e81ddb647be5ae152");
    EXPECT_EQ(MakePasswordDigest("caf\xE9"), "583378eec8afb1de3cb1ae93b6a3");
}

TEST(PasswordDigest, OnlyTheFirst64BytesCount) {
    const std::string first(64, 'p');
    EXPECT_EQ(MakePasswordDigest(first + "one"), MakePasswordDigest(first + "two"));
    EXPECT_EQ(MakePasswordDigest(first + "one"), MakePasswordDigest(first));
    EXPECT_NE(MakePasswordDigest("q" + std::string(63, 'p')), MakePasswordDigest(first));
    // A zero byte ends the password.
    EXPECT_EQ(MakePasswordDigest(std::string("ab\0cd", 5)), MakePasswordDigest("ab"));
    // Every password gives four words below the 28-bit modulus: at most 28
    // lower-case hexadecimal digits.
    for (const std::string& password : {std::string(), std::string("\xFF\x80\x7F"), first}) {
        const std::string digest = MakePasswordDigest(password);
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
    EXPECT_EQ(text.substr(0, 6), text.substr(0, 4) + "\\n");   // the escape stays as it is
    EXPECT_EQ(text.find('\n'), std::string::npos);
    ASSERT_TRUE(UnscrambleText(text));
    EXPECT_EQ(text, all);

    for (const char* refused : {"caf\xE9", "bell\a", "cr\r"}) {
        std::string kept = refused;
        EXPECT_FALSE(ScrambleText(kept)) << refused;
        EXPECT_EQ(kept, refused);
    }
    std::string broken = "\\x";
    EXPECT_FALSE(UnscrambleText(broken));
}

}  // namespace
