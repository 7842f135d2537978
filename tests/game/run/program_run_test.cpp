// The built game run headless on the sample game or on a program folder
// whose scripts record what ran.
#include "system_assets.h"
#include "test_support.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>

using testing_support::Exists;
using testing_support::GameFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// The path starts with a slash because it is appended to ProgramDir(), which comes without one at
// its end; Player() does end with a slash, so file names are appended to it directly.
const char* const kUserDataScript = "/assets/data/scripts/system/g_user_data.lua";

// A program folder with installation settings and a user-data script; no
// pack. Its title is its own, so games of tests run side by side are not
// taken for copies of one game.
struct ScriptedGame {
    explicit ScriptedGame(const std::string& script) {
        // The process id tells test processes apart and the counter tells the games of one process
        // apart: process 4711 gives "Scripted 4711-1", then "Scripted 4711-2". The title must be
        // set before WriteSettings, which writes it into the file.
        static int serial = 0;
        title = "Scripted " + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        WriteSettings("");
        WriteFile(game.ProgramDir() + kUserDataScript, script);
        LinkSystemAssets(game.ProgramDir());
    }
    // Each call writes the whole file anew, so nothing from an earlier call stays. The text given
    // is pasted in as it is and has to end with a newline: "pack_password=secret" without one
    // would run into "[settings]" and swallow the section header. Version 3 is the number that the
    // tests of player settings compare with.
    void WriteSettings(const std::string& gameSection, const std::string& settingsSection = "") {
        WriteFile(game.InitialConfigPath(), "[game]\ntitle=" + title + "\nversion=3\n" + gameSection +
                                                "[settings]\nfull_screen=false\n" + settingsSection);
    }
    // Worked out from the title at each call, so a test that changes the title must also call
    // WriteSettings, or the folder looked at here and the one the game uses would differ.
    std::string Player() const { return game.PlayerDir(title); }
    std::string Log() const { return ReadFile(Player() + "game.log"); }
    // Made with false, the folder has no installation settings of its own; the constructor writes
    // them.
    GameFolder game{false};
    std::string title;
};

TEST(GameRun, SampleGameStartsRunsAndEnds) {
    GameFolder game;
    // Every function key has its handler in the sample's scripts; the focus
    // goes and comes back.
    std::string input;
    // Key 0 stands for Escape and 1 to 12 for F1 to F12. The times run from 0.10 to 0.34 in steps
    // of 0.02; starting at 10 keeps two digits after the point, whereas a plain 8 would give
    // "0.8", later than all the others.
    for (int key = 0; key <= 12; ++key) {
        input += "0." + std::to_string(10 + 2 * key) + " press " + (key == 0 ? "ESCAPE" : "F" + std::to_string(key)) +
                 "\n";
    }
    // The focus changes come after the last key at 0.34 and before the run ends at 0.5, so they do
    // not overlap the key presses.
    input += "0.40 focus lost\n0.42 focus gained\n";
    WriteFile(game.DataHome() + "/input.txt", input);
    const auto run = game.Run(0.5, {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/input.txt"}});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string log = ReadFile(game.PlayerDir() + "game.log");
    EXPECT_NE(log.find("Config version: 1"), std::string::npos) << log;
    // These searches cover the whole log and heed upper and lower case, so a new harmless log line
    // with one of these words in it also fails the test.
    EXPECT_EQ(log.find("pack"), std::string::npos) << log;
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
}

TEST(GameRun, ClosingTheSampleGameWindowEndsTheGame) {
    GameFolder game;
    WriteFile(game.DataHome() + "/input.txt", "0.1 close\n");
    // Without the close the run would go on for a million frames, far past the time limit.
    const auto run = game.Run(10000, {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/input.txt"}}, 120);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // The exit handler saved the progress into the player folder.
    EXPECT_EQ(ReadFile(game.PlayerDir() + "user_data.tbl").rfind("return {", 0), 0u);
}

TEST(GameRun, UserDataScriptRunsThroughLuasOwnLibraries) {
    // The script reports through a file that it opens with Lua's own io and os, so the check does
    // not depend on the game's log. The two type() results show that the hge table and its log
    // function are already there when the user-data script runs.
    ScriptedGame scripted(
        "g_user_data = {}\n"
        "local f = assert(io.open(os.getenv('RECORD'), 'w'))\n"
        "f:write('ran ', type(hge), ' ', type(hge.log))\n"
        "f:close()\n");
    const std::string record = scripted.game.DataHome() + "/record.txt";
    const auto run = scripted.game.Run(0.2, {{"RECORD", record}});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(ReadFile(record), "ran table function");
    EXPECT_NE(scripted.Log().find("Config version: 3"), std::string::npos);
}

TEST(GameRun, PackIsOpenedWithThePassPhraseOfTheInstallationSettings) {
    // The resource scripts live only in an encrypted pack.
    const struct {
        // Zip encryption covers an entry's content but not its name. With no pass phrase or a
        // wrong one the entry is therefore still found, and the log can name it and say why it
        // could not be read.
        const char* setting;
        bool readable;
        const char* why;   // logged for an entry of the pack that cannot be read
    } cases[] = {{"pack_password=secret\n", true, nullptr},
                 {"", false, "No password provided"},
                 {"pack_password=wrong\n", false, "rong password"}};
    for (const auto& c : cases) {
        ScriptedGame scripted("g_user_data = {}\n");
        testing_support::TempDir staging;
        WriteFile(staging / "assets/data/res/static.res", "Sprite s { }\n");
        WriteFile(staging / "assets/data/res/dynamic.res", "Sprite d { }\n");
        // Zip runs inside the staging folder, so the entries are stored as "assets/data/res/..."
        // with no temporary folder in front, which is the path the game asks for.
        const auto zip = testing_support::RunProcess(
            "/usr/bin/zip", {"-q", "-r", "-P", "secret", scripted.game.ProgramDir() + "/assets.dat", "assets"}, {}, 30,
            staging.Path());
        ASSERT_EQ(zip.exit_code, 0) << zip.output;
        scripted.WriteSettings(c.setting);
        const auto run = scripted.game.Run();
        // Resource scripts that cannot be read do not stop the start: the run ends with 0 in all
        // three cases, and only the log tells them apart.
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const bool missing = scripted.Log().find("static.res' not found") != std::string::npos;
        EXPECT_EQ(missing, !c.readable) << c.setting << scripted.Log();
        const std::string named = "can't read 'assets/data/res/static.res' from pack " + scripted.game.ProgramDir() +
                                  "/assets.dat: ";
        EXPECT_EQ(scripted.Log().find(named) != std::string::npos, c.why != nullptr) << scripted.Log();
        if (c.why) {
            EXPECT_NE(scripted.Log().find(c.why), std::string::npos) << scripted.Log();
        }
    }
}

TEST(GameRun, StartFailuresOfTheScriptsEndTheGame) {
    const struct {
        const char* script;
        const char* logged;
    } cases[] = {
        {nullptr, "):can't find file: 'assets/data/scripts/system/g_user_data.lua'.\n lua error: cannot open"},
        {"g_user_data = {} error('broken start', 0)", "'.\n lua error: broken start"},
        {"g_user_data = {} return 1, 2", "):Assert error: lua stack is different. \"\" == lua_get_stack()"},
    };
    for (const auto& c : cases) {
        // A std::string must not be built from a null pointer, so the missing script is first
        // written as an empty file and then removed.
        ScriptedGame scripted(c.script ? c.script : "");
        if (!c.script) std::remove((scripted.game.ProgramDir() + kUserDataScript).c_str());
        const auto run = scripted.game.Run();
        EXPECT_EQ(run.exit_code, 1) << c.logged;
        EXPECT_NE(scripted.Log().find(c.logged), std::string::npos) << scripted.Log();
    }
}

TEST(GameRun, NewSettingsVersionDropsSavedTablesAndPlayerSettings) {
    // The installation settings carry version 3, so "2" is a change and "3" is not; the second
    // round shows that the same files survive when the versions agree.
    for (const char* playerVersion : {"2", "3"}) {
        ScriptedGame scripted("g_user_data = {}\n");
        const std::string player = scripted.Player();
        const std::string mine = std::string("[game]\nversion=") + playerVersion + "\n[settings]\nfull_screen=false\n";
        WriteFile(player + "config.ini", mine);
        // The names probe the rule for what is dropped: the ending .tbl counts in capitals too,
        // but only at the very end, so table.tbl.bak stays.
        for (const char* name : {"save.tbl", "other.TBL", "keep.txt", "table.tbl.bak"}) WriteFile(player + name, "x");
        const auto run = scripted.game.Run();
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const bool changed = std::string(playerVersion) != "3";
        EXPECT_EQ(Exists(player + "save.tbl"), !changed) << playerVersion;
        EXPECT_EQ(Exists(player + "other.TBL"), !changed) << playerVersion;
        EXPECT_TRUE(Exists(player + "keep.txt"));
        EXPECT_TRUE(Exists(player + "table.tbl.bak"));
        // After a change the player's file equals the installation's byte for byte; otherwise it
        // is still the text written above, untouched.
        EXPECT_EQ(ReadFile(player + "config.ini"), changed ? ReadFile(scripted.game.InitialConfigPath()) : mine);
        const std::string log = scripted.Log();
        for (const char* name : {"save.tbl", "other.TBL", "config.ini"}) {
            EXPECT_EQ(log.find("Deleted " + player + name) != std::string::npos, changed) << name << log;
        }
        EXPECT_EQ(log.find("keep.txt"), std::string::npos) << log;
    }
}

TEST(GameRun, TitleNamesOneFolderInsideTheDataFolder) {
    for (const char* title : {"../../outside", "..", "a/b"}) {
        ScriptedGame scripted("g_user_data = {}\n");
        // The constructor has already written settings with its own title, so they are written
        // again after the title is replaced.
        scripted.title = title;
        scripted.WriteSettings("");
        const auto run = scripted.game.Run();
        ASSERT_EQ(run.exit_code, 0) << run.output;
        // The test does not presume how such a title is turned into a folder name; it lists what
        // was made. With "a/b" taken literally the only entry would be "a" and the log would lie
        // in a/b, so the check for game.log below would fail. The size is asserted first because
        // inside[0] needs an entry.
        const std::vector<std::string> inside = testing_support::ListFolder(scripted.game.DataHome() + "/Tarsel");
        ASSERT_EQ(inside.size(), 1u) << title;
        EXPECT_TRUE(Exists(scripted.game.DataHome() + "/Tarsel/" + inside[0] + "/game.log")) << title;
        EXPECT_FALSE(Exists(scripted.game.DataHome() + "/outside")) << title;
        // The title ".." taken literally would lead from Tarsel back to the data folder and leave
        // config.ini there.
        EXPECT_FALSE(Exists(scripted.game.DataHome() + "/config.ini")) << title;
    }
}

TEST(GameRun, UnwritableLogEndsTheGameWithAMessage) {
    ScriptedGame scripted("g_user_data = {}\n");
    testing_support::MakeDirs(scripted.Player() + "game.log");   // a folder where the log should be
    const auto run = scripted.game.Run();
    EXPECT_EQ(run.exit_code, 1);
    // The log cannot hold this message, since it is the log that cannot be opened, so the process
    // output is searched.
    EXPECT_NE(run.output.find("can't write the log file '" + scripted.Player() + "game.log'."), std::string::npos)
        << run.output;
}

TEST(GameRun, PlayerSettingsWithoutAReadableVersionKeepTheSaves) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        // A std::string and not a plain pointer, because the garbage case has a zero byte in the
        // middle; with the s suffix on the literal the bytes after it are kept.
        std::string settings;
        bool folder;  // config.ini is a folder, which reads as empty
    } cases[] = {
        {"no version line", "[game]\n[settings]\nfull_screen=false\n", false},
        {"garbage", "\x01\x7F\xFF\xFE binary \0 noise\n=\n[[[\n"s, false},
        {"garbled version", "[game]\nversion=\x01\x02\n", false},
        {"empty version", "[game]\nversion=\n", false},
        {"unreadable file", "", true},
    };
    for (const auto& c : cases) {
        // The trace names the case in a failure message. A failed ASSERT leaves the whole test, so
        // the cases after it do not run.
        SCOPED_TRACE(c.name);
        ScriptedGame scripted("g_user_data = {}\n");
        const std::string player = scripted.Player();
        if (c.folder) {
            // The folder inside keeps config.ini from being empty, so a plain remove cannot clear
            // it out of the way either.
            testing_support::MakeDirs(player + "config.ini/blocked");
        } else {
            WriteFile(player + "config.ini", c.settings);
        }
        WriteFile(player + "save.tbl", "x");
        const auto run = scripted.game.Run();
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_TRUE(Exists(player + "save.tbl"));
        const std::string log = scripted.Log();
        EXPECT_NE(log.find("The player settings have no readable version ("), std::string::npos) << log;
        EXPECT_NE(log.find("the saves are kept and the settings take version 3."), std::string::npos) << log;
        EXPECT_EQ(log.find("Deleted"), std::string::npos) << log;
        // A folder cannot take the version line, so only the cases with a real file are checked
        // for it and started again.
        if (!c.folder) {
            EXPECT_NE(ReadFile(player + "config.ini").find("version=3"), std::string::npos);
            // The next start finds the version and says nothing more.
            ASSERT_EQ(scripted.game.Run().exit_code, 0);
            // This relies on each start beginning the log afresh, as the first run's log did
            // contain the message.
            EXPECT_EQ(scripted.Log().find("no readable version"), std::string::npos) << scripted.Log();
            EXPECT_TRUE(Exists(player + "save.tbl"));
        }
    }
}

TEST(GameRun, VolumeAndFadeSettingsAreLimitedToTheirRangeAndTheLimitIsLogged) {
    // A number outside the range goes to the nearer limit, even 1e400, which is too large for a
    // double; text that is no number takes the default, so "loud" gives 75 and not 0 or 100. "nan"
    // counts as no number and gives a fade time of 1.
    const struct {
        const char* settings;
        const char* volumes;
        const char* logged;  // nullptr: nothing
    } cases[] = {
        {"stream_volume=999999999999\n", "effects 75, music 100, streams 100",
         "Setting stream_volume=999999999999 is out of 0..100: 100 is used."},
        {"effect_volume=-5\n", "effects 0, music 100, streams 75", "Setting effect_volume=-5 is out of 0..100: 0 is used."},
        {"effect_volume=1e400\n", "effects 100, music 100, streams 75",
         "Setting effect_volume=1e400 is out of 0..100: 100 is used."},
        {"stream_volume=loud\n", "effects 75, music 100, streams 75",
         "Setting stream_volume='loud' is not a volume: 75 is used."},
        {"effect_volume=0\nstream_volume=100\n", "effects 0, music 100, streams 100", nullptr},
        // The fade time: a fade of ages would hold the game for good.
        {"fade_time=1e9\n", "effects 75, music 100, streams 75",
         "WARNING: Setting fade_time=1e9 is out of 0..10 s: 10 is used."},
        {"fade_time=-1\n", "effects 75, music 100, streams 75",
         "WARNING: Setting fade_time=-1 is out of 0..10 s: 0 is used."},
        {"fade_time=nan\n", "effects 75, music 100, streams 75",
         "WARNING: Setting fade_time='nan' is not a number of seconds: 1 is used."},
        {"fade_time=0.5\n", "effects 75, music 100, streams 75", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        ScriptedGame scripted("g_user_data = {}\n");
        // The version equals the installation's, so the player's file is kept and its settings are
        // the ones read; another number would have it replaced.
        WriteFile(scripted.Player() + "config.ini", std::string("[game]\nversion=3\n[settings]\n") + c.settings);
        const auto run = scripted.game.Run();
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const std::string log = scripted.Log();
        EXPECT_NE(log.find(c.volumes), std::string::npos) << log;
        if (c.logged != nullptr) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        } else {
            // The messages expected in the other cases all contain "Setting ", so its absence
            // shows that values inside the range, the limits 0 and 100 included, are taken
            // silently.
            EXPECT_EQ(log.find("Setting "), std::string::npos) << log;
        }
    }
}

// Handlers that write a line to the file RECORD names each time they run.
const char* const kRecordingScript = R"(
g_user_data = {}
local record = assert(io.open(os.getenv('RECORD'), 'w'))
local function note(text) record:write(text, '\n') record:flush() end
function escape_button_push() note('escape') end
for n = 1, 12 do _G['f' .. n .. '_button_push'] = function() note('f' .. n) end end
function f5_button_push() error('key handler broke', 0) end
function CloseGameWindowHandler() note('exit handler') end
function SaveUserData() note('save') end
)";

struct InputRun {
    testing_support::ProcessResult result;
    std::string record;
    std::string log;
};

// The scripted game should be built with kRecordingScript, which opens the file named by RECORD
// for writing and so clears it at each start. Record and log are read only after the process has
// ended. The default of 0.6 s leaves time after the last scripted input, which has to come earlier
// than that.
InputRun RunWithInput(ScriptedGame& scripted, const std::string& input, double seconds = 0.6) {
    const std::string record = scripted.game.DataHome() + "/record.txt";
    const std::string script = scripted.game.DataHome() + "/input.txt";
    WriteFile(script, input);
    InputRun run;
    run.result = scripted.game.Run(seconds, {{"RECORD", record}, {"LARKSPUR_INPUT_SCRIPT", script}});
    run.record = ReadFile(record);
    run.log = scripted.Log();
    return run;
}

TEST(GameRun, FunctionKeysAndTheExitHandler) {
    ScriptedGame scripted(kRecordingScript);
    const auto run = RunWithInput(scripted,
                                  "0.05 press F1\n"
                                  "0.10 down ESCAPE\n0.10 down F3\n"
                                  "0.12 up F3\n0.12 up ESCAPE\n"   // the same frame: Escape only
                                  "0.15 down 192\n0.15 down F2\n"
                                  "0.17 up F2\n0.17 up 192\n"      // with the console key: none
                                  "0.20 press F12\n"
                                  "0.25 close\n"       // the handler keeps the window open
                                  "0.30 press F11\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output;
    // F3 and F2 are missing because Escape and the console key took precedence over them. The f11
    // after the exit handler proves that the game was still running after the close request.
    EXPECT_EQ(run.record, "f1\nescape\nf12\nexit handler\nf11\n");
}

TEST(GameRun, WithoutAnExitHandlerClosingSavesAndEnds) {
    ScriptedGame scripted(kRecordingScript);
    // The script still defines CloseGameWindowHandler, but the empty setting means that no handler
    // is called: the record shows "save" and not "exit handler". The F1 at 0.30 would add a line
    // if the game had gone on.
    scripted.WriteSettings("", "exit_game_window_handler=\n");
    const auto run = RunWithInput(scripted, "0.05 close\n0.30 press F1\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output;
    EXPECT_EQ(run.record, "save\n");
}

TEST(GameRun, ScriptErrorInAKeyHandlerEndsTheProcess) {
    ScriptedGame scripted(kRecordingScript);
    const auto run = RunWithInput(scripted, "0.05 press F5\n0.30 press F1\n");
    EXPECT_EQ(run.result.exit_code, 1);
    const std::string message = "error running function `f5_button_push': key handler broke";
    EXPECT_NE(run.result.output.find(message), std::string::npos) << run.result.output;
    EXPECT_NE(run.log.find(message), std::string::npos) << run.log;
    // The F5 handler fails before it notes anything, and F1 comes only after the process should
    // have ended, so the record stays empty.
    EXPECT_EQ(run.record, "");
}

// Exit handlers that do not close: one that loops, one that returns. Each
// sends the game a second SIGTERM from inside, as an impatient user would.
TEST(GameRun, SecondCloseSignalEndsTheGameAtOnce) {
    const char* const handlers[] = {
        "function CloseGameWindowHandler() os.execute('kill -TERM $PPID') while true do end end\n",
        "function CloseGameWindowHandler() os.execute('kill -TERM $PPID') end\n",
    };
    for (const char* handler : handlers) {
        // The shell started by os.execute is a child of the game, so its $PPID is the game's
        // process id. The last line of the script sends the first signal while the script is
        // loading, after the handler has been defined; the handler then sends the second.
        ScriptedGame scripted(std::string("g_user_data = {}\n") + handler + "os.execute('kill -TERM $PPID')\n");
        // Without the second signal ending it the run would go on far past the time limit.
        const auto run = scripted.game.Run(100000, {}, 60);
        EXPECT_FALSE(run.timed_out) << handler;
        EXPECT_NE(run.output.find("Second close signal: the game ends at once."), std::string::npos) << run.output;
        // A line logged at the start must still be in the file, so ending at once does not lose
        // what was logged before.
        EXPECT_NE(scripted.Log().find("Config version: 3"), std::string::npos) << scripted.Log();
    }
}

}  // namespace
