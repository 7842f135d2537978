/*
 * Feeds short scripts to the resource script lexer and checks the tokens it cuts, the line it
 * counts, the values it reads from a token and the errors it reports. NextToken moves to the next
 * token; TokenKind, TokenText and the value readers then describe that token until the next call.
 * PutBack makes the following NextToken give the same token again. Lex wraps this loop for the
 * tests that compare whole token lists.
 */
#include "tests/support/fake_hge.h"
#include "helpers/resources/resscriptlexer.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using ResScriptLexerTest = FakeEngineTest;
using Tokens = std::vector<std::pair<int, std::string>>;

// Gathers tokens up to TTEND, then asks once more: the end must repeat with empty text, so a
// parser may read past it. The line is taken before that extra call.
Tokens Lex(const char* text, int* lines = nullptr) {
    ResScriptLexer lexer("t.res", text);
    Tokens out;
    while (lexer.NextToken() != TTEND) out.emplace_back(lexer.TokenKind(), lexer.TokenText());
    if (lines) *lines = lexer.Line();
    EXPECT_EQ(TTEND, lexer.NextToken());
    EXPECT_STREQ("", lexer.TokenText());
    return out;
}

TEST_F(ResScriptLexerTest, CutsTextIntoTokens) {
    // Kinds are written as plain numbers, so renumbering the token constants breaks this table.
    // Keywords match as prefixes and the longer one wins: ALPHABLEND is not cut to ALPHA, but
    // fpsCounter becomes fps and Counter. A semicolon starts a comment only between tokens. Digits
    // take the hex letters right after them and then stop, so 80FFFFFF stays whole while 7F3F3F3F
    // falls into four pieces.
    struct Case {
        const char* text;
        Tokens tokens;
    } cases[] = {
        {"", {}},
        {"; only a comment\n;another", {}},
        {"Sprite a { rect = 1, -2.5 }",
         {{18, "Sprite"}, {3, "a"}, {8, "{"}, {33, "rect"}, {5, "="}, {2, "1"}, {7, ","}, {2, "-2.5"}, {9, "}"}}},
        {"a.png;x", {{3, "a.png;x"}}},
        {"a.png ;x", {{3, "a.png"}}},
        {"-", {{2, "-"}}},
        {"1-2.3", {{2, "1-2.3"}}},
        {"80FFFFFF 1A", {{3, "80FFFFFF"}, {3, "1A"}}},
        {"7F3F3F3F", {{3, "7F"}, {3, "3F"}, {3, "3F"}, {3, "3F"}}},
        {"2d_bg", {{3, "2d"}, {3, "_bg"}}},
        {"fpsCounter sprite_01", {{43, "fps"}, {3, "Counter"}, {47, "sprite"}, {3, "_01"}}},
        {"\"fpsCounter\" \"a b\"", {{3, "fpsCounter"}, {3, "a b"}}},
        {"Spritesheet textureA", {{18, "Sprite"}, {3, "sheet"}, {32, "texture"}, {3, "A"}}},
        {"ALPHABLEND ALPHAADD ALPHA ALPHAX", {{53, "ALPHABLEND"}, {54, "ALPHAADD"}, {65, "ALPHA"}, {65, "ALPHA"},
                                             {3, "X"}}},
        {"true false True", {{4, "true"}, {4, "false"}, {3, "True"}}},
        {"a:b,c=d{e}", {{3, "a"}, {6, ":"}, {3, "b"}, {7, ","}, {3, "c"}, {5, "="}, {3, "d"}, {8, "{"},
                        {3, "e"}, {9, "}"}}},
        {"x\"y;z", {{3, "x\"y;z"}}},
        {"\"open\nnext", {{3, "open"}, {3, "next"}}},
        {"\"\"", {{3, ""}}},
        {"Include StringTable Distortion sprite mesh", {{11, "Include"}, {23, "StringTable"}, {22, "Distortion"},
                                                       {47, "sprite"}, {48, "mesh"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tokens, Lex(c.text)) << c.text;
        // The lexer inside Lex is gone by now and must have given back its engine reference.
        EXPECT_EQ(0, engine().refs);
    }
}

TEST_F(ResScriptLexerTest, CountsLineFeedsBetweenTokensOnly) {
    int lines = 0;
    // Counting starts at 1. The feeds after a, after the comment, on the empty line and at the
    // very end bring it to 5; the one inside the quotes ends the token q uncounted, and r" is read
    // as an unquoted token.
    Lex("a\r\nb ; c\n\n\"q\nr\"\n", &lines);
    // The line break that ends the unterminated quoted text is not counted.
    EXPECT_EQ(5, lines);
    Lex("", &lines);
    EXPECT_EQ(1, lines);
}

TEST_F(ResScriptLexerTest, ValueReaders) {
    // Hex shifts left by four bits and ORs in the character's digit, so nine digits lose the
    // first. For -7.5 the minus is 45 - 48 = -3, or 0xFFFFFFFD; 7 makes it 0xFFFFFFD7, the point
    // (-2) gives 0xFFFFFFFE, and 5 gives 0xFFFFFFE5. Integers and floats too large are held at the
    // type's maximum.
    struct Case {
        const char* text;
        int i;
        float f;
        bool b;
        DWORD hex;
    } cases[] = {
        {"42", 42, 42.0f, false, 0x42},
        {"-7.5", -7, -7.5f, false, 0xFFFFFFE5},  // '-' and '.' are digits below zero
        {"-", 0, 0.0f, false, 0xFFFFFFFD},
        {"true", 0, 0.0f, true, 0xFFFE},
        {"True", 0, 0.0f, true, 0xFFFE},
        {"\"1e3\"", 1, 1000.0f, false, 0x1E3},
        {"\"0xFF\"", 0, 0.0f, false, 0xFFF},
        {"FF00ff00", 0, 0.0f, false, 0xFF00FF00},
        {"\"123456789\"", 123456789, 123456789.0f, false, 0x23456789},
        {"99999999999999", 2147483647, 1e14f, false, 0x99999999},
        {"\"1e999\"", 1, 3.402823466e38f, false, 0x1E999},
        {"\"inf\"", 0, 0.0f, false, 0xBFF},  // letters past f step on from it, up to 15
    };
    for (const Case& c : cases) {
        ResScriptLexer lexer("t.res", c.text);
        lexer.NextToken();
        EXPECT_EQ(c.i, lexer.IntValue()) << c.text;
        EXPECT_FLOAT_EQ(c.f, lexer.FloatValue()) << c.text;
        EXPECT_EQ(c.b, lexer.BoolValue()) << c.text;
        EXPECT_EQ(c.hex, lexer.HexValue()) << c.text;
    }
}

TEST_F(ResScriptLexerTest, PutBackRereadsTheSameToken) {
    ResScriptLexer lexer("t.res", "  \"a b\"\nSprite");
    EXPECT_EQ(TTSTRING, lexer.NextToken());
    // Must go back to before the opening quote; from inside it, the text would come out as two
    // tokens.
    lexer.PutBack();
    EXPECT_EQ(TTSTRING, lexer.NextToken());
    EXPECT_STREQ("a b", lexer.TokenText());
    EXPECT_EQ(TTRES_SPRITE, lexer.NextToken());
    lexer.PutBack();
    EXPECT_EQ(TTRES_SPRITE, lexer.NextToken());
    // The line feed before Sprite was passed once, and reading the token again must not count it
    // twice.
    EXPECT_EQ(2, lexer.Line());
}

TEST_F(ResScriptLexerTest, ReportsWithScriptNameLineAndToken) {
    ResScriptLexer lexer("data/a.res", "\n\nfoo");
    lexer.NextToken();
    lexer.ReportError("Unrecognized resource specificator ", ".");
    lexer.NextToken();
    lexer.ReportError("'}' missed, ", " encountered.");
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::string>{"data/a.res, line 3: Unrecognized resource specificator 'foo'.",
                                        "data/a.res, line 3: '}' missed, '<EOF>' encountered."}),
              engine().log);
}

TEST_F(ResScriptLexerTest, CutsOverlongTokensAndReadsOnPastThem) {
    for (const std::string& quote : {std::string(), std::string("\"")}) {
        // Token text holds at most 127 characters. The other 173 are skipped, not returned as a
        // second token, so the next read gives next.
        const std::string text = quote + std::string(300, 'x') + quote + " next";
        ResScriptLexer lexer("t.res", text.c_str());
        EXPECT_EQ(TTSTRING, lexer.NextToken());
        EXPECT_EQ(std::string(127, 'x'), lexer.TokenText());
        EXPECT_EQ(TTSTRING, lexer.NextToken());
        EXPECT_STREQ("next", lexer.TokenText());
    }
    const std::string number(500, '9');
    ResScriptLexer lexer("t.res", number.c_str());
    EXPECT_EQ(TTNUMBER, lexer.NextToken());
    EXPECT_EQ(127u, std::string(lexer.TokenText()).size());
    EXPECT_EQ(TTEND, lexer.NextToken());
}

}  // namespace
