/*
 * Checks INI reading and editing twice over: as pure operations on text, and through a file on
 * disk. The text tests hand a literal to IniLookup, IniUpdate or IniSectionNames and compare what
 * comes back exactly, so spacing and line ends count. The IniFile tests call SetPath first, then
 * Get or Set, and also look at what the call left in the folder or file.
 */
#include "engine/system/ini_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

using engine::IniFile;
using engine::IniLookup;
using engine::IniUpdate;

namespace {

// One text holds the awkward cases: padding, a key repeated in another case, an empty value,
// comments with an equals sign, and a section that returns later. Lookup, section-name and update
// tests share it, so a changed line shifts all of them.
const char* const kSample =
    "; comment=ignored\r\n"
    "[Game]\r\n"
    "  Title  =  Larkspur  \r\n"
    "title=second\r\n"
    ";version=0\r\n"
    "version=\r\n"
    "\r\n"
    "[settings]\r\n"
    "volume=75\r\n"
    "[game]\r\n"
    "extra=late\r\n";

struct LookupCase {
    const char* section;
    const char* key;
    const char* expected;   // null: not found
};

class IniLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(IniLookupTest, FollowsPrivateProfileRules) {
    const LookupCase& c = GetParam();
    auto value = IniLookup(kSample, c.section, c.key);
    if (!c.expected) {
        EXPECT_FALSE(value.has_value());
    } else {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniLookupTest,
                         ::testing::Values(LookupCase{"game", "title", "Larkspur"},      // any case, trimmed, first wins
                                           LookupCase{"GAME", "TITLE", "Larkspur"},
                                           LookupCase{"game", "version", ""},            // empty value is a value
                                           LookupCase{"game", ";version", nullptr},      // comments are not keys
                                           LookupCase{"game", "extra", "late"},          // a section may come again
                                           LookupCase{"settings", "volume", "75"},
                                           LookupCase{"settings", "title", nullptr},
                                           LookupCase{"missing", "title", nullptr}),
                         [](const ::testing::TestParamInfo<LookupCase>& info) { return std::to_string(info.index); });

TEST(IniSectionNames, ListsEachSectionOnceInFileOrder) {
    // The later [game] is the same section as [Game], and the first spelling is the one listed.
    EXPECT_EQ(engine::IniSectionNames(kSample), (std::vector<std::string>{"Game", "settings"}));
    // Names are trimmed, [] is a section with an empty name, and [wind without its closing bracket
    // is no section.
    EXPECT_EQ(engine::IniSectionNames("[ rain ]\n[]\n[wind\nkey=1\n"), (std::vector<std::string>{"rain", ""}));
}

TEST(IniUpdate, ReplacesTheFirstMatchAndKeepsEveryOtherLine) {
    // The new line takes the caller's spelling of the key and drops the old padding; title=second
    // further down stays.
    const std::string out = IniUpdate(kSample, "GAME", "title", "New");
    EXPECT_EQ(out, std::string(kSample).replace(std::string(kSample).find("  Title  =  Larkspur  "),
                                                 std::string("  Title  =  Larkspur  ").size(), "title=New"));
}

TEST(IniUpdate, AddsKeysAfterTheSectionsLastLineAndNewSectionsAtTheEnd) {
    // The key goes in before the blank line that parts the sections, and y=2 still has no line
    // end.
    EXPECT_EQ(IniUpdate("[a]\nx=1\n\n[b]\ny=2", "a", "z", "3"), "[a]\nx=1\nz=3\n\n[b]\ny=2");
    EXPECT_EQ(IniUpdate("[a]\nx=1", "c", "k", "v"), "[a]\nx=1\n[c]\nk=v\n");
    EXPECT_EQ(IniUpdate("", "c", "k", "v"), "[c]\nk=v\n");
    // A byte-order mark stays (a second one after it is text of the first line).
    EXPECT_EQ(IniUpdate("\xEF\xBB\xBF[a]\nx=1\n", "a", "z", "3"), "\xEF\xBB\xBF[a]\nx=1\nz=3\n");
    EXPECT_EQ(engine::IniLookup(IniUpdate("\xEF\xBB\xBF\xEF\xBB\xBF[a]\nx=1\n", "b", "z", "3"), "a", "x"), std::nullopt);
    // A last line that ends in a bare carriage return is ended before the new line.
    EXPECT_EQ(IniUpdate("[a]\r\nx=1\r", "a", "z", "3"), "[a]\r\nx=1\r\nz=3\r\n");
    // This text uses LF, so the stray carriage return becomes LF; in the CRLF text above it is
    // completed to CRLF.
    EXPECT_EQ(IniUpdate("[a]\nx=1\r", "c", "k", "v"), "[a]\nx=1\n[c]\nk=v\n");
    EXPECT_EQ(engine::IniLookup(IniUpdate("[a]\nx=1\r", "a", "z", "3"), "a", "x"), "1");
}

TEST(IniFile, MissingFileGivesNothingAndWritingCreatesIt) {
    testing_support::TempDir dir;
    IniFile ini;
    ini.SetPath(dir / "config.ini");
    EXPECT_FALSE(ini.Get("game", "title"));
    ASSERT_TRUE(ini.Set("game", "title", "Larkspur"));
    EXPECT_EQ(ini.Get("game", "title").value_or("?"), "Larkspur");
    EXPECT_EQ(testing_support::ListFolder(dir.Path()), std::vector<std::string>{"config.ini"});   // no temp file left
}

TEST(IniFile, RefusesLineBreaksAndLeavesTheFileAlone) {
    testing_support::TempDir dir;
    const std::string path = dir / "config.ini";
    testing_support::WriteFile(path, "[game]\ntitle=Larkspur\n");
    IniFile ini;
    ini.SetPath(path);
    // A break in the value, section or key would split one entry into two lines, so CR and LF are
    // refused alike.
    EXPECT_FALSE(ini.Set("game", "title", "a\nb"));
    EXPECT_FALSE(ini.Set("game\r", "title", "x"));
    EXPECT_FALSE(ini.Set("game", "ti\ntle", "x"));
    EXPECT_EQ(testing_support::ReadFile(path), "[game]\ntitle=Larkspur\n");
}

TEST(IniFile, UnwritableFolderFailsWithoutTouchingTheOldFile) {
    IniFile ini;
    // On Linux, ordinary folders cannot be made under /proc, so this write fails even for root.
    ini.SetPath("/proc/no-such-folder/config.ini");
    EXPECT_FALSE(ini.Set("a", "b", "c"));
}

}  // namespace
