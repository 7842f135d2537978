// The system, settings, file, schedule, event and log functions of the table
// "hge", run from scripts against an engine that records what it was asked.
#include "agame_window.h"
#include "common/common.h"
#include "process_state.h"
#include "larkspur_game.h"
#include "lua_fixture.h"
#include "screens/developer_mode.h"
#include "common/user_locale.h"
#include "managers/schedule_event_manager.h"
#include "player.h"
#include "script_api/lua_support/hge_table.h"
#include "tests/support/fake_hge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Resolves links and dots through the file system, and throws if the path doesn't exist.
std::string Canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

class SystemFunctions : public LuaFixture {
protected:
    std::string UserDataScript() const override {
        // kinds writes down the type as well as the value of each argument, so 12 and '12' can be
        // told apart. Both loops count with select('#', ...), which includes nils, where a table's
        // length could stop short. show wraps select in parentheses to cut it down to one value.
        return "g_user_data = {}\n"
               "got = ''\n"
               "function on_e(name, text) got = got .. 'e:' .. name .. '=' .. text .. ';' end\n"
               "function on_f(name, text) got = got .. 'f:' .. name .. '=' .. text .. ';' end\n"
               "function kinds(...) local r = {} for i = 1, select('#', ...) do local v = select(i, ...)"
               " r[#r + 1] = type(v) .. '=' .. tostring(v) end got = got .. table.concat(r, ',') end\n"
               "function show(...) local r = {} for i = 1, select('#', ...) do"
               " r[#r + 1] = tostring((select(i, ...))) end return table.concat(r, ' ') end\n";
    }
    void SetUp() override {
        const char* data = std::getenv("XDG_DATA_HOME");
        // Copied, because the setenv below may overwrite the memory that getenv pointed to. A null
        // pointer means that the variable wasn't set, which TearDown has to tell apart from an
        // empty value.
        savedDataHome_ = data ? std::make_unique<std::string>(data) : nullptr;
        LuaFixture::SetUp();
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        UseEngine(&hge_);
        savedTitle_ = g_gameTitle;
        g_gameTitle = "System Test";
        savedPlayer_ = g_player;
        g_player = nullptr;
        player_ = std::make_unique<Player>("Tovan", "1", 0);
        g_scheduleManager->CancelAll();
        // The fake engine is one instance shared by the tests, so its state has to be cleared
        // before this fixture fills it in.
        hge_.ResetState();
        hge_.readsDisk = false;
        hge_.strings[HGE_INIFILE] = "config.ini";
        hge_.files["packed.txt"] = "packed";  // a file that only the pack holds
        hge_.files[Program() + "/saves/a.tbl"] = "";
        hge_.files[Program() + "/saves/b.tbl"] = "";
        hge_.fps = 60;
        hge_.held = {0x41, HGEK_RBUTTON};
        hge_.screenWidth = 1024;
        hge_.screenHeight = 768;
        // Guards the paths that the cases compare: if the temporary folder were reached through a
        // link, Program would differ from dir_.
        ASSERT_EQ(Program(), dir_.Path());
    }
    void TearDown() override {
        g_scheduleManager->CancelAll();
        g_luaEventListeners.clear();
        player_.reset();
        g_player = savedPlayer_;
        g_gameTitle = savedTitle_;
        g_closeWindow = false;
        g_developerMode = false;
        g_trophiesFlag = g_moreGamesFlag = true;
        // A value that a test left on the Lua stack fails here; the check has to precede the
        // base's TearDown.
        EXPECT_EQ(lua_get_stack(), "");
        LuaFixture::TearDown();
        if (savedDataHome_) ::setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }
    std::string Program() { return Canonical(dir_.Path()); }
    // Lies inside the program folder, as XDG_DATA_HOME points to its data folder. It ends in a
    // slash, which Program doesn't, so the cases write {prog}/x but {player}x.
    std::string PlayerFolder() { return Program() + "/data/Tarsel/System Test/"; }
    // {prog} and {player} stand for the program and the player folder.
    std::string Expand(std::string text) {
        for (const auto& [name, value] : {std::pair<std::string, std::string>{"{prog}", Program()},
                                          std::pair<std::string, std::string>{"{player}", PlayerFolder()}}) {
            // Searches from the start after each replacement and ends when the name is gone, so a
            // value mustn't contain its own placeholder, or the loop would not end.
            for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), value);
        }
        return text;
    }
    // Reads and empties the record in one chunk, so the next call returns just what was added
    // since.
    std::string Got() { return Eval("local g = got got = '' return g"); }

    FakeHge& hge_ = FakeHge::Instance();
    std::unique_ptr<Player> player_;

private:
    std::unique_ptr<std::string> savedDataHome_;
    std::string savedTitle_;
    Player* savedPlayer_ = nullptr;
};

struct Case {
    const char* chunk;
    const char* result;              // what the chunk returns, as text
    // Compared in full, engine calls first and log lines after them with 'log ' in front. An empty
    // list therefore also demands that nothing was called or logged.
    std::vector<std::string> calls;  // what the engine was asked for
    const char* failure = nullptr;   // the failure's message instead
    const char* folder = "script_api/lua_support";
};

// All rows share one Lua state and one engine, so their order matters. The first event row leaves
// on_f registered and on_e removed, and the next two rely on that for their failures; likewise
// hge.cancel_all has to come before the 1500 entry, which the checks at the end count on.
TEST_F(SystemFunctions, EachFunctionFromAScript) {
    WriteFile(dir_ / "readme.txt", "hello");
    testing_support::TempDir outside;
    WriteFile(outside / "secret.txt", "secret");
    // Gives 'prog/../../x.bmp' a real folder to start from before it climbs out of the program's.
    testing_support::MakeDirs(dir_ / "prog");
    // A path through 'link' looks as if it lay in the program folder, but resolves to outside. The
    // cases with it show that the resolved path is what counts.
    std::filesystem::create_symlink(outside.Path(), dir_ / "link");
    // The two flags get different values, so get_build_settings can't swap them unnoticed: the row
    // expects 'true false'.
    g_moreGamesFlag = false;

    const Case cases[] = {
        // the window, the timer and the keys
        {"hge.set_title(5) return hge.get_title()", "5", {}},
        {"hge.set_title({}) return show(hge.get_title())", "", {}},
        {"hge.set_title(nil) return show(hge.get_title())", "", {}},
        {"return type(hge.get_fps()) .. hge.get_fps()", "number60", {}},
        {"hge.set_fullscreen(true) return show(hge.is_fullscreen())", "true", {}},
        {"hge.set_fullscreen() return show(hge.is_fullscreen())", "false", {}},
        // held: A (65) and the right mouse button (2); halves round to even
        {"return show(hge.get_key_state(65.4), hge.get_key_state(64.5), hge.get_key_state(64, 1), "
         "hge.get_key_state(), hge.get_key_state(2.5), hge.get_key_state(3.5))",
         "true false true true true false",
         {}},
        {"return show(hge.mouse_is_left_hand(), hge.get_full_screen_size())", "false 1024 768", {}},
        {"return show(hge.get_build_settings())", "true false", {}},
        // the log: booleans by name, a percent sign unchanged, nil and tables empty
        {"hge.log(false, 'x', true)", "", {"log false x true "}},
        {"hge.log('100%s', 2.5, nil, {})", "", {"log 100%s 2.5   "}},
        {"hge.log()", "", {"log "}},
        // events and their listeners
        {"hge.add_event_listener('E', 'on_e') hge.add_event_listener('E', 'on_f') hge.fire_event('E', 7)"
         " hge.remove_event_listener('E', 'on_e') hge.fire_event('E', 'x') return got",
         "e:E=7;f:E=7;f:E=x;",
         {}},
        {"hge.add_event_listener('E', 'on_f')", "", {}, "Second time add the same event handler. event name: E callback: on_f"},
        {"hge.remove_event_listener('E', 'on_e')", "", {}, "Can't find event handler. event name: E callback: on_e"},
        {"hge.add_event_listener('E', nil)", "", {}, "Assert error: empty lua callback. m_luaCallback.size() > 0",
         "lua_support"},
        // the schedule
        {"got = '' local id = hge.schedule(0, 'kinds', true, 3, 'x', '12')"
         " return type(id) .. ' ' .. tostring(hge.schedule(0, 'kinds') == id + 1)",
         "number true",
         {}},
        {"hge.cancel_all()", "", {}},
        {"hge.schedule(1500, 'kinds', true, 3, 'x', '12')", "", {}},
        {"hge.schedule(0, 'kinds', {})", "", {}, "params for schedule got unknown type param..."},
        {"hge.schedule(0, 'kinds', 1, nil)", "", {}, "params for schedule got unknown type param..."},
        {"local id = hge.schedule(0, 'kinds', 'cancelled') hge.cancel(id + 0.9) return ''", "", {}},
        // settings and the player folder
        {"hge.ini_set_string('s', 5, 'v') return hge.ini_get_string('s', '5') .. '|' .. hge.ini_get_string('s', 'no')",
         "v|", {}},
        {"hge.ini_set_string('s', 'k', 'a\\nb') return hge.ini_get_string('s', 'k')", "",
         {"log WARNING: ini_set_string: a setting whose section, key or value holds a line break is not written."}},
        {"return hge.get_path_to_user_data()", "{player}", {}},
        // screenshots only into the program's and the player's folders
        {"hge.screenshot()", "", {"System_Snapshot (none)"}},
        {"hge.screenshot('Shots\\\\A.bmp')", "", {"System_Snapshot {prog}/Shots/A.bmp"}},
        {"hge.screenshot(hge.get_path_to_user_data() .. 'p.bmp')", "", {"System_Snapshot {player}p.bmp"}},
        {"hge.screenshot('prog/../../x.bmp')", "",
         {"log WARNING: screenshot: 'prog/../../x.bmp' is outside the program's and the player's folders."}},
        {"hge.screenshot('link/x.bmp')", "",
         {"log WARNING: screenshot: 'link/x.bmp' is outside the program's and the player's folders."}},
        // file listings likewise
        {"return hge.enum_files('saves\\\\*.tbl')", "a.tbl|b.tbl", {"Resource_EnumFiles {prog}/saves/*.tbl"}},
        {"return hge.enum_files()", "", {}},
        {"return hge.enum_files('/etc/*')", "",
         {"log WARNING: enum_files: '/etc/*' is outside the program's and the player's folders."}},
        // launching: web addresses and files of the two folders only
        {"hge.system_launch('https://example.org/a b')", "", {"System_Launch https://example.org/a b"}},
        {"hge.system_launch('README.TXT')", "", {"System_Launch {prog}/readme.txt"}},
        {"hge.system_launch('link/secret.txt')", "",
         {"log WARNING: system_launch: 'link/secret.txt' is neither an http(s) address nor a file of the program's "
          "or the player's folder."}},
        {"hge.system_launch('--help')", "",
         {"log WARNING: system_launch: '--help' is neither an http(s) address nor a file of the program's or the "
          "player's folder."}},
        {"hge.system_launch('ftp://example.org')", "",
         {"log WARNING: system_launch: 'ftp://example.org' is neither an http(s) address nor a file of the "
          "program's or the player's folder."}},
        // the close request and the developer mode
        {"hge.close_window(true) return show(hge.close_window())", "", {}},
        {"hge.set_developer_mode(0)", "", {}},
        // the file cipher: disk files of the two folders only
        {"hge.crypt_file('missing.txt', 'k')", "", {}, "can't open file:missing.txt."},
        {"hge.crypt_file('packed.txt', 'k')", "", {}, "can't open file:packed.txt."},
        {"hge.crypt_file('link/secret.txt', 'k')", "", {},
         "can't open file:link/secret.txt. it is outside the program's and the player's folders."},
        {"hge.crypt_file('readme.txt', '')", "", {}, "Assert error: error 0 != sizeData and 0 != sizeKey", "common"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        hge_.calls.clear();
        if (c.failure) {
            ExpectFailure([&] { Eval(c.chunk); }, c.failure, c.folder);
            // A failed chunk may leave values behind, which TearDown would report as a stack that
            // isn't empty.
            lua_settop(g_luaState, 0);
        } else {
            EXPECT_EQ(Eval(c.chunk), Expand(c.result));
        }
        std::vector<std::string> calls;
        for (const std::string& call : c.calls) calls.push_back(Expand(call));
        // Folds the log into the calls, so that one comparison covers both and keeps the order
        // within each.
        for (const std::string& line : hge_.log) hge_.calls.push_back("log " + line);
        hge_.log.clear();
        EXPECT_EQ(hge_.calls, calls);
    }

    // What the cases left behind.
    EXPECT_EQ(hge_.flags[HGE_WINDOWED], true);
    // hge.close_window() without an argument doesn't ask, it sets false, and so undoes the true
    // before it.
    EXPECT_FALSE(g_closeWindow);
    EXPECT_TRUE(g_developerMode);
    EXPECT_EQ(g_luaEventListeners.size(), 1u);
    // cancel(id + 0.9) has to hit id itself: the fraction is cut off, not rounded up to the next
    // id.
    EXPECT_EQ(g_scheduleManager->Count(), 1u);  // the failed ones added nothing, one was cancelled
    // The schedule takes milliseconds and Update seconds: 1500 is due at 1.5, so 1.49 runs nothing
    // and a further 0.02 makes 1.51 and runs it.
    g_scheduleManager->Update(1.49f);
    EXPECT_EQ(Got(), "");
    g_scheduleManager->Update(0.02f);
    // The text '12' arrives as a number, while 'x' stays a string.
    EXPECT_EQ(Got(), "boolean=true,number=3,string=x,number=12");
    // The refused crypt_file calls must leave their files as they were, both in the program folder
    // and behind the link.
    EXPECT_EQ(ReadFile(dir_ / "readme.txt"), "hello");
    EXPECT_EQ(ReadFile(outside / "secret.txt"), "secret");
    // The engine knows packed.txt but the disk doesn't, and the failed crypt_file must not have
    // created it.
    EXPECT_FALSE(Exists(dir_ / "packed.txt"));
}

TEST_F(SystemFunctions, CloseWindowTakesTheLastArgument) {
    for (const auto& [chunk, closed] : {std::pair<const char*, bool>{"hge.close_window(true)", true},
                                        {"hge.close_window(false, 1)", true},
                                        {"hge.close_window(true, nil)", false},
                                        {"hge.close_window()", false}}) {
        // Starts from the opposite value, so a call that changed nothing would fail. The rows show
        // that an explicit nil counts as the last argument, and that 1 counts as true.
        g_closeWindow = !closed;
        Eval(chunk);
        EXPECT_EQ(g_closeWindow, closed) << chunk;
    }
}

TEST_F(SystemFunctions, CryptFileRestoresWithTheSameKeyAndReplacesTheFileWhole) {
    const std::string player = Eval("return hge.get_path_to_user_data()");
    WriteFile(player + "save.tbl", "abc");
    WriteFile(dir_ / "prog/data.bin", "xyz");
    Eval("hge.crypt_file(hge.get_path_to_user_data() .. 'save.tbl', 'K')");
    // Each byte is XORed with the key, here 'K' (0x4b): 0x61 gives 0x2a, 0x62 gives 0x29 and 0x63
    // gives 0x28. A second pass with the same key therefore restores the text.
    EXPECT_EQ(ReadFile(player + "save.tbl"), std::string("\x2a\x29\x28"));
    Eval("hge.crypt_file(hge.get_path_to_user_data() .. 'save.tbl', 'K')");
    EXPECT_EQ(ReadFile(player + "save.tbl"), "abc");
    // A name in another letter case with backslashes; a key longer than the file.
    Eval("hge.crypt_file('PROG\\\\Data.bin', 'key!') hge.crypt_file('prog/data.bin', 'key!')");
    // This holds just if both spellings reached the same file: the first call changed it and the
    // second changed it back.
    EXPECT_EQ(ReadFile(dir_ / "prog/data.bin"), "xyz");
    EXPECT_EQ(testing_support::ListFolder(dir_ / "prog"), std::vector<std::string>{"data.bin"});
}

// The territory chooses between variants, as pt_BR gives PTB and pt_PT gives PTG; a codeset after
// the dot or a modifier after the @ is passed over. Names without a known language, C and POSIX
// among them, fall back to 'en ENU English'.
TEST(UserLocale, LanguageFromTheLocaleName) {
    const struct {
        const char* locale;
        const char* info;
    } cases[] = {
        {"de_DE.UTF-8", "de DEU German"},  {"pt_BR@latin", "pt PTB Portuguese"}, {"pt_PT", "pt PTG Portuguese"},
        {"en_GB.UTF-8", "en ENG English"}, {"fr", "fr FRA French"},              {"C", "en ENU English"},
        {"POSIX", "en ENU English"},       {"", "en ENU English"},               {"xx_YY", "en ENU English"},
    };
    for (const auto& c : cases) {
        const UserLocaleInfo info = LocaleInfoFor(c.locale);
        EXPECT_EQ(info.isoCode + " " + info.abbreviation + " " + info.englishName, c.info) << c.locale;
    }
}

TEST_F(SystemFunctions, UserLocaleInfoFollowsTheLocaleVariablesInOrder) {
    std::map<std::string, std::unique_ptr<std::string>> saved;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        saved[name] = value ? std::make_unique<std::string>(value) : nullptr;
    }
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "ru_RU.UTF-8", 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    // LC_ALL is set but empty, so it is skipped, and LC_MESSAGES goes before LANG.
    EXPECT_EQ(Eval("return show(hge.get_user_local_info())"), "ru RUS Russian");
    ::unsetenv("LC_MESSAGES");
    // With LC_MESSAGES gone, LANG decides.
    EXPECT_EQ(Eval("return show(hge.get_user_local_info())"), "de DEU German");
    for (const auto& [name, value] : saved) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
}

}  // namespace
