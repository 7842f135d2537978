// The sample game's saving and loading of the player's progress, run in a
// Lua state of its own whose "hge" gives the player folder.
#include "test_support.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// A Lua state that ran the sample's user-data script for the player folder.
class SampleScripts {
public:
    explicit SampleScripts(const std::string& playerDir) : L_(luaL_newstate()) {
        luaL_openlibs(L_);
        lua_newtable(L_);
        lua_pushstring(L_, (playerDir + "/").c_str());
        lua_pushcclosure(L_, [](lua_State* L) {
            lua_pushvalue(L, lua_upvalueindex(1));
            return 1;
        }, 1);
        lua_setfield(L_, -2, "get_path_to_user_data");
        lua_setglobal(L_, "hge");
        // The game's log: its lines gathered in the global "logged".
        luaL_dostring(L_, "hge.log = function(...) logged = (logged or '') .. table.concat({...}, ' ') .. '\\n' end");
        // The script reaches its neighbours by the program folder's paths.
        char old[4096];
        if (::getcwd(old, sizeof old) == nullptr || ::chdir(LARKSPUR_SOURCE_DIR) != 0) return;
        started_ = luaL_dofile(L_, "assets/data/scripts/system/g_user_data.lua") == 0;
        if (!started_) error_ = lua_tostring(L_, -1);
        (void)!::chdir(old);
    }
    ~SampleScripts() { lua_close(L_); }
    SampleScripts(const SampleScripts&) = delete;
    SampleScripts& operator=(const SampleScripts&) = delete;

    bool Started() const { return started_; }
    const std::string& Error() const { return error_; }
    // Runs a chunk; "" when it ran, else its error.
    std::string Run(const std::string& chunk) {
        if (luaL_dostring(L_, chunk.c_str()) == 0) return "";
        std::string text = lua_tostring(L_, -1);
        lua_pop(L_, 1);
        return text;
    }
    std::string Logged() {
        lua_getglobal(L_, "logged");
        std::string text = lua_isstring(L_, -1) ? lua_tostring(L_, -1) : "";
        lua_pop(L_, 1);
        return text;
    }
    std::string Money() {
        Run("money_text = tostring(g_user_data.money)");
        lua_getglobal(L_, "money_text");
        std::string text = lua_tostring(L_, -1);
        lua_pop(L_, 1);
        return text;
    }

private:
    lua_State* L_;
    bool started_ = false;
    std::string error_;
};

TEST(SampleUserData, SavedProgressLoadsAtTheNextStart) {
    TempDir player;
    {
        SampleScripts game(player.Path());
        ASSERT_TRUE(game.Started()) << game.Error();
        ASSERT_EQ(game.Run("g_user_data.money = 42 g_user_data.name = 'a \"b\"\\n' SaveUserData()"), "");
    }
    SampleScripts next(player.Path());
    ASSERT_TRUE(next.Started()) << next.Error();
    EXPECT_EQ(next.Money(), "42");
    EXPECT_EQ(next.Run("assert(g_user_data.name == 'a \"b\"\\n')"), "");
    EXPECT_FALSE(Exists(player / "user_data.tbl.tmp"));
}

TEST(SampleUserData, SaveThatDoesNotLoadIsReportedAndKept) {
    const struct {
        const char* save;
        const char* why;
    } cases[] = {
        {"return {\n    [\"money\"] = 7,\n", "unexpected symbol near '<eof>'"},       // cut short
        {"", "the save gives nil, not a table"},
        {"return 7", "the save gives number, not a table"},
        {"return {money = os.exit(3)}", "attempt to index global 'os'"},   // no globals
        {"return {money = ('x'):rep(10)}", "attempt to index"},           // no string methods
        {"while true do end", "the save does too much work"},
        {"return {money = 1 \xFF\x01}", "expected near '\\xFF'"},   // raw bytes come out escaped
    };
    for (const auto& c : cases) {
        TempDir player;
        WriteFile(player / "user_data.tbl", c.save);
        WriteFile(player / "user_data.tbl.broken", "an older broken save");
        testing::internal::CaptureStderr();
        SampleScripts game(player.Path());
        const std::string reported = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(game.Started()) << game.Error();
        EXPECT_EQ(game.Money(), "0") << c.save;
        EXPECT_NE(reported.find("user_data.tbl' does not load ("), std::string::npos) << reported;
        EXPECT_NE(reported.find(c.why), std::string::npos) << c.save << "\n" << reported;
        EXPECT_NE(reported.find("kept as '" + player.Path() + "/user_data.tbl.broken2'"), std::string::npos)
            << reported;
        // The game's log has the same line, and neither has a raw byte.
        EXPECT_EQ(game.Logged(), reported);
        for (const char ch : reported) {
            EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7F)) << static_cast<int>(ch) << " in " << reported;
        }
        // The next save leaves the broken one alone.
        ASSERT_EQ(game.Run("SaveUserData()"), "");
        EXPECT_EQ(ReadFile(player / "user_data.tbl.broken2"), c.save);
        EXPECT_EQ(ReadFile(player / "user_data.tbl.broken"), "an older broken save");
    }
}

TEST(SampleUserData, DamagedFoundRecordsAreKeptAsBrokenAndTheirLocationStartsAfresh) {
    const struct {
        const char* found;
        const char* why;
        bool otherKept;  // the undamaged location's coin is still recorded
        bool pieceKept;  // a damaged table of no one location leaves the other tables
    } cases[] = {
        {"{ founded_coins = { loc = { c1 = {} }, other = { c9 = '' } }, founded_pieces = { loc = { p = '' } } }",
         "found.founded_coins.loc.c1 is a table, not a text", true, false},
        {"{ founded_coins = { loc = 5, other = { c9 = '' } }, founded_pieces = { loc = { p = '' } } }",
         "found.founded_coins.loc is a number, not a table", true, false},
        {"{ founded_coins = 7, founded_pieces = { loc = { p = '' } } }",
         "found.founded_coins is a number, not a table", false, true},
        {"3", "found is a number, not a table", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found);
        TempDir player;
        const std::string save = std::string("return { money = 7, found = ") + c.found + " }\n";
        WriteFile(player / "user_data.tbl", save);
        testing::internal::CaptureStderr();
        SampleScripts game(player.Path());
        const std::string reported = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(game.Started()) << game.Error();
        EXPECT_EQ(game.Money(), "7");
        EXPECT_NE(reported.find("user_data.tbl' is damaged ("), std::string::npos) << reported;
        EXPECT_NE(reported.find(c.why), std::string::npos) << reported;
        EXPECT_NE(reported.find("kept as '" + player.Path() + "/user_data.tbl.broken'"), std::string::npos)
            << reported;
        EXPECT_EQ(game.Logged(), reported);
        // The damaged save is kept as it was, and stays the save until the next one.
        EXPECT_EQ(ReadFile(player / "user_data.tbl.broken"), save);
        EXPECT_EQ(ReadFile(player / "user_data.tbl"), save);
        // The damaged location asks and records as a new one would.
        EXPECT_EQ(game.Run("local n, state = IsObjectIdPrecentInUserData('loc', 'founded_coins', 'c1') "
                           "assert(n == 0 and state == '') "
                           "SaveDataToUserData('loc', 'founded_coins', 'c1', '')"),
                  "");
        EXPECT_EQ(game.Run("assert((IsObjectIdPrecentInUserData('loc', 'founded_pieces', 'p')) == " +
                           std::string(c.pieceKept ? "1" : "0") + ")"),
                  "");
        EXPECT_EQ(game.Run("assert((IsObjectIdPrecentInUserData('other', 'founded_coins', 'c9')) == " +
                           std::string(c.otherKept ? "1" : "0") + ")"),
                  "");
        EXPECT_EQ(ReadFile(player / "user_data.tbl.broken"), save);
    }
}

// A plain field of another kind is reported as damage, the save is kept
// beside it as it was, and the field starts as a new player's: the next save
// does not carry the bad value, nor lose it.
TEST(SampleUserData, PlainFieldsOfAnotherKindAreReportedKeptAndStartAfresh) {
    const struct {
        const char* fields;
        const char* why;  // nullptr: nothing to report
        const char* money;
    } cases[] = {
        {"money = 'lots'", "money is the text \"lots\", not a number from -2147483648 to 2147483647; it starts at 0",
         "0"},
        {"money = 0/0", "nan, not a number from -2147483648 to 2147483647; it starts at 0", "0"},
        {"money = 1/0", "money is inf, not a number from", "0"},
        {"money = 1e300", "money is 1e+300, not a number from", "0"},
        {"money = 2147483648", "money is 2147483648, not a number from", "0"},
        {"money = {}", "money is a table, not a number from", "0"},
        {"money = 7, money_total = 'x'", "money_total is the text \"x\", not a number from", "7"},
        {"money = 7, name = {}", "name is a table, not a text; it is left out", "7"},
        {"money = 7, lantern = 'yes'", "lantern is the text \"yes\", not true or false; it is left out", "7"},
        {"money = -2147483648, money_total = 2147483647.5 - 0.5, name = 'Ann', lantern = true", nullptr,
         "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        TempDir player;
        const std::string save = std::string("return { ") + c.fields + " }\n";
        WriteFile(player / "user_data.tbl", save);
        testing::internal::CaptureStderr();
        SampleScripts game(player.Path());
        const std::string reported = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(game.Started()) << game.Error();
        EXPECT_EQ(game.Money(), c.money);
        if (c.why == nullptr) {
            EXPECT_EQ(reported, "");
            EXPECT_FALSE(Exists(player / "user_data.tbl.broken"));
            continue;
        }
        EXPECT_NE(reported.find("user_data.tbl' is damaged ("), std::string::npos) << reported;
        EXPECT_NE(reported.find(c.why), std::string::npos) << reported;
        EXPECT_NE(reported.find("kept as '" + player.Path() + "/user_data.tbl.broken'"), std::string::npos)
            << reported;
        EXPECT_EQ(game.Logged(), reported);
        ASSERT_EQ(game.Run("SaveUserData()"), "");
        EXPECT_EQ(ReadFile(player / "user_data.tbl.broken"), save);
        SampleScripts next(player.Path());
        EXPECT_EQ(next.Money(), c.money);
        EXPECT_FALSE(Exists(player / "user_data.tbl.broken2"));
    }
}

// The saved text, byte for byte: one key a line in the order of the keys'
// texts, four blanks a level; functions and keys of other kinds left out.
TEST(SampleUserData, SaveTextKeepsItsForm) {
    TempDir player;
    SampleScripts game(player.Path());
    ASSERT_TRUE(game.Started()) << game.Error();
    ASSERT_EQ(game.Run("g_user_data = { [1] = 'n1', [10] = true, [2] = 2.5, [-3] = false, [0.5] = 'h', e = {},\n"
                       "  list = { 'a', 'b' }, money = 5, q = 'a \"b\"\\n', f = print, [true] = 1 }\n"
                       "SaveUserData()"),
              "");
    EXPECT_EQ(ReadFile(player / "user_data.tbl"),
              "return {\n"
              "    [-3] = false,\n"
              "    [0.5] = \"h\",\n"
              "    [1] = \"n1\",\n"
              "    [10] = true,\n"
              "    [2] = 2.5,\n"
              "    [\"e\"] = {\n"
              "\n"
              "    },\n"
              "    [\"list\"] = {\n"
              "        [1] = \"a\",\n"
              "        [2] = \"b\",\n"
              "    },\n"
              "    [\"money\"] = 5,\n"
              "    [\"q\"] = \"a \\\"b\\\"\\\n"
              "\",\n"
              "}\n");
}

// Saving costs a few calls an entry, however many entries there are: the
// keys are not sorted by a function called for each comparison, so a save
// of millions of entries takes seconds, not minutes.
TEST(SampleUserData, SaveWorkGrowsWithTheSizeOnly) {
    TempDir player;
    SampleScripts game(player.Path());
    ASSERT_TRUE(game.Started()) << game.Error();
    for (const char* fill : {"t[i] = 'abc'", "t['name' .. i] = i"}) {
        for (const int entries : {1000, 20000}) {
            SCOPED_TRACE(std::string(fill) + ", " + std::to_string(entries));
            ASSERT_EQ(game.Run("local t = {} for i = 1, " + std::to_string(entries) + " do " + fill + " end\n" +
                               "g_user_data = { money = 5, junk = t }\n"
                               "calls = 0\n"
                               "debug.sethook(function() calls = calls + 1 end, 'c')\n"
                               "SaveUserData()\n"
                               "debug.sethook()\n"
                               "calls_per_entry = calls / " + std::to_string(entries)),
                      "");
            EXPECT_EQ(game.Run("assert(calls_per_entry < 20, calls_per_entry)"), "");
        }
    }
}

// A save that Lua could not read back (too many different texts and numbers
// for one chunk, tables nested too deep, a table that holds itself) is not
// written: the save fails with the reason and the last save stays.
TEST(SampleUserData, SaveThatWouldNotReadBackIsRefusedAndTheLastOneKept) {
    const struct {
        const char* fill;
        const char* reason;
    } cases[] = {
        {"for i = 1, 262143 do t['k' .. i] = true end",
         "different texts and numbers, and a save reads back with at most 262142"},
        {"local inner = t for i = 1, 200 do inner.a = {} inner = inner.a end", "its tables nest more than 198 deep"},
        {"t.self = t", "its tables nest more than 198 deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        TempDir player;
        WriteFile(player / "user_data.tbl", "return { money = 7 }\n");
        SampleScripts game(player.Path());
        ASSERT_TRUE(game.Started()) << game.Error();
        const std::string error = game.Run(std::string("local t = {} ") + c.fill + "\ng_user_data.junk = t\nSaveUserData()");
        EXPECT_NE(error.find("can't save the player's progress to '" + player.Path() +
                             "/user_data.tbl': the save would not read back: "),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(ReadFile(player / "user_data.tbl"), "return { money = 7 }\n");
    }
    // The most a save may hold reads back.
    TempDir player;
    SampleScripts game(player.Path());
    ASSERT_TRUE(game.Started()) << game.Error();
    ASSERT_EQ(game.Run("local t = {} for i = 1, 262100 do t['k' .. i] = true end\n"
                       "local inner = t for i = 1, 196 do inner.a = {} inner = inner.a end\n"
                       "g_user_data = { money = 5, junk = t }\nSaveUserData()\n"
                       "g_user_data = nil\nLoadUserData()\n"
                       "assert(g_user_data.junk.k262100 and g_user_data.money == 5)"),
              "");
}

TEST(SampleUserData, NothingIsHeldWhenTheGameStarts) {
    const struct {
        const char* selection;
        const char* logged;  // "" for no line
    } cases[] = {
        {"mouse_selection_type = 5, mouse_selection_id = 'key'", "mouse_selection_type is a number, not a text"},
        {"mouse_selection_type = {}", "mouse_selection_type is a table, not a text"},
        {"mouse_selection_type = 'InteractiveItem', mouse_selection_id = ''",
         "mouse_selection_type 'InteractiveItem' names no held item ('')"},
        {"mouse_selection_type = 'InteractiveItem', mouse_selection_id = false",
         "mouse_selection_type 'InteractiveItem' names no held item ('false')"},
        {"mouse_selection_type = '', mouse_selection_id = 'key'", "mouse_selection_type '' names no held item"},
        // Held when the game stopped: back in the panel, as the item's record says.
        {"mouse_selection_type = 'InteractiveItem', mouse_selection_id = 'key'", ""},
        {"mouse_selection_type = '', mouse_selection_id = ''", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        TempDir player;
        WriteFile(player / "user_data.tbl", std::string("return { money = 7, ") + c.selection + " }\n");
        testing::internal::CaptureStderr();
        SampleScripts game(player.Path());
        const std::string reported = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(game.Started()) << game.Error();
        EXPECT_EQ(game.Run("assert(g_user_data.mouse_selection_type == '' and g_user_data.mouse_selection_id == '')"),
                  "");
        EXPECT_EQ(game.Money(), "7");
        if (c.logged[0] == '\0') {
            EXPECT_EQ(reported, "");
        } else {
            EXPECT_NE(reported.find(c.logged), std::string::npos) << reported;
            EXPECT_NE(reported.find("nothing is held"), std::string::npos) << reported;
            EXPECT_EQ(game.Logged(), reported);
        }
        EXPECT_FALSE(Exists(player / "user_data.tbl.broken"));
    }
}

// Saves into a player folder on a file system too small for the progress: a
// small tmpfs mounted in a mount namespace of a child process, or, where
// that is refused, a temporary file that is /dev/full. The child writes what
// it saw to `out`: the save's text after the failed save, then the error.
void SaveOnFullDisk(const std::string& player, const std::string& out) {
    const pid_t pid = ::fork();
    if (pid != 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return;
    }
    bool small_disk = ::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
    small_disk = small_disk && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                 ::mount("tmpfs", player.c_str(), "tmpfs", 0, "size=64k") == 0;
    std::string text;
    {
        SampleScripts game(player);
        game.Run("g_user_data.money = 5 SaveUserData()");   // fits
        if (!small_disk) (void)!::symlink("/dev/full", (player + "/user_data.tbl.tmp").c_str());
        text = game.Run("g_user_data.money = 6 g_user_data.filler = ('x'):rep(1000000) SaveUserData()");
    }
    SampleScripts next(player);
    WriteFile(out, (small_disk ? "tmpfs\n" : "/dev/full\n") + next.Money() + "\n" + text);
    ::_exit(0);
}

TEST(SampleUserData, SaveOnAFullDiskKeepsTheLastSaveAndFails) {
    TempDir player;
    TempDir outside;
    SaveOnFullDisk(player.Path(), outside / "seen.txt");
    const std::string seen = ReadFile(outside / "seen.txt");
    EXPECT_EQ(seen.substr(seen.find('\n') + 1, 2), "5\n") << seen;
    EXPECT_NE(seen.find("can't save the player's progress to '" + player.Path() + "/user_data.tbl': "),
              std::string::npos)
        << seen;
    EXPECT_NE(seen.find("No space left on device"), std::string::npos) << seen;
}

}  // namespace
