/*
 * Feeds string-table text to hgeTextTable through the fake engine's files and checks which names
 * and values come out. A table reads its file while it is constructed, so engine().files is filled
 * first. Afterwards Lookup gives the values, and the log shows whether the format was rejected.
 */
#include "tests/support/fake_hge.h"
#include "helpers/text/hgestrings.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class TextTableTest : public FakeEngineTest {
protected:
    // Turns a null from Lookup into a printable marker, since a std::string must not be built from
    // null.
    std::string Value(const hgeTextTable& table, const char* name) {
        const char* v = table.Lookup(name);
        return v ? v : "<null>";
    }
};

TEST_F(TextTableTest, ReadsEntriesEscapesAndWrappedValues) {
    // plain is defined twice and the later value wins. In wrapped, the break and the spaces round
    // it shrink to one space, and an unknown escape such as \x keeps only its letter.
    engine().files["t.txt"] =
        "[HGESTRINGTABLE]\r\n"
        "; a comment\n"
        "plain=\"Hello\"\n"
        "split\n  =\n\t\"over lines\"\n"
        "wrapped = \"first  \n    second\"\n"
        "escapes=\"a\\nb \\\"q\\\" \\\\ \\x\"next=\"same line\"\n"
        "plain = \"again\"\n"
        "; last line without a break";
    hgeTextTable table("t.txt");
    EXPECT_EQ("again", Value(table, "plain"));
    EXPECT_EQ("over lines", Value(table, "split"));
    EXPECT_EQ("first second", Value(table, "wrapped"));
    EXPECT_EQ("a\nb \"q\" \\ x", Value(table, "escapes"));
    EXPECT_EQ("same line", Value(table, "next"));
    EXPECT_EQ("<null>", Value(table, "Plain"));
    EXPECT_TRUE(engine().log.empty());
}

TEST_F(TextTableTest, CarriageReturnAloneEndsALine) {
    // Were a lone carriage return not a line end, the first comment would swallow every entry.
    engine().files["mac.txt"] = "[HGESTRINGTABLE]\r; a comment\rfirst=\"one\"\r; another\rsecond=\"two\"\r";
    hgeTextTable table("mac.txt");
    EXPECT_EQ("one", Value(table, "first"));
    EXPECT_EQ("two", Value(table, "second"));
    EXPECT_TRUE(engine().log.empty());
}

TEST_F(TextTableTest, FormatFaults) {
    // Entries read before a fault are kept. A name without a value is a fault only when more text
    // follows, and a value cut off by the end of the text is kept without a report.
    struct Case {
        const char* text;
        const char* name;   // an entry expected, or null for an empty table
        const char* value;
        bool logged;
    } cases[] = {
        {"[HGESTRINGTABLE]", nullptr, nullptr, false},
        {"[HGESTRINGTABLE]\n", nullptr, nullptr, false},
        {"[HGESTRING", nullptr, nullptr, true},
        {"HGESTRINGTABLE\na=\"b\"", nullptr, nullptr, true},
        {"[HGESTRINGTABLE]\na=\"b\"\nname only\nc=\"d\"", "a", "b", true},
        {"[HGESTRINGTABLE]\na=\"b\"\nc= d", "a", "b", true},
        {"[HGESTRINGTABLE]\na=\"b\"\ndangling", "a", "b", false},
        {"[HGESTRINGTABLE]\na=\"unterminated", "a", "unterminated", false},
        {"[HGESTRINGTABLE]\na=\"ends in \\", "a", "ends in ", false},
    };
    for (const Case& c : cases) {
        engine().ResetState();
        engine().files["t.txt"] = c.text;
        {
            hgeTextTable table("t.txt");
            EXPECT_EQ(c.name ? 1u : 0u, table.Count()) << c.text;
            if (c.name) {
                EXPECT_EQ(c.value, Value(table, c.name)) << c.text;
            }
        }
        EXPECT_EQ(c.logged ? 1u : 0u, engine().log.size()) << c.text;
        if (c.logged) {
            EXPECT_EQ("String table t.txt has incorrect format.", engine().log.back()) << c.text;
        }
    }
    // A missing file gives an empty table without a report, unlike a malformed one.
    engine().ResetState();
    hgeTextTable missing("missing.txt");
    EXPECT_EQ(0u, missing.Count());
    EXPECT_TRUE(engine().log.empty());
}

TEST_F(TextTableTest, CutsLongNamesAndValues) {
    const std::string name(70, 'n');
    const std::string value(10000, 'v');
    // Names are cut to 63 characters and values to 8191; the rest is skipped, so the next entry is
    // still read.
    engine().files["t.txt"] = "[HGESTRINGTABLE]\n" + name + "=\"" + value + "\"\nafter=\"ok\"";
    hgeTextTable table("t.txt");
    EXPECT_EQ(std::string(8191, 'v'), Value(table, name.substr(0, 63).c_str()));
    EXPECT_EQ("ok", Value(table, "after"));
}

}  // namespace
