// The built game run headless on the sample game or on a program folder
// whose scripts record what ran.
#include "system_assets.h"
#include "test_support.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using testing_support::Exists;
using testing_support::GameFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Begins with a slash because it is appended directly to the program folder.
const char* const kUserDataScript = "/assets/data/scripts/system/g_user_data.lua";

// A program folder with installation settings and a user-data script; no
// pack. Its title is its own, so games of tests run side by side are not
// taken for copies of one game.
struct ScriptedGame {
    explicit ScriptedGame(const std::string& script) {
        // The process id keeps test programs running at the same time apart, and the counter does
        // so for the games within one of them.
        static int serial = 0;
        title = "Scripted " + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        // Needs the title set above, since the title is written into the settings.
        WriteSettings("");
        WriteFile(game.ProgramDir() + kUserDataScript, script);
        LinkSystemAssets(game.ProgramDir());
    }
    // Writes the whole file anew, so a later call replaces the settings made by the constructor.
    // The extra text lands between the [game] and [settings] headings and therefore has to consist
    // of complete lines of the [game] section.
    void WriteSettings(const std::string& gameSection) {
        WriteFile(game.InitialConfigPath(), "[game]\ntitle=" + title + "\nversion=3\n" + gameSection +
                                                "[settings]\nfull_screen=false\n");
    }
    // The player's folder is found by the title, so each game has its own log and its own
    // settings.
    std::string Player() const { return game.PlayerDir(title); }
    std::string Log() const { return ReadFile(Player() + "game.log"); }
    GameFolder game{false};
    std::string title;
};

TEST(GameRun, SampleGameStartsRunsAndEnds) {
    GameFolder game;
    const auto run = game.Run(0.5);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string log = ReadFile(game.PlayerDir() + "game.log");
    EXPECT_NE(log.find("Config version: 1"), std::string::npos) << log;
    // The log must be free of these words altogether: any line that mentions a pack, a missing
    // file or an error fails the run.
    EXPECT_EQ(log.find("pack"), std::string::npos) << log;
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
}

TEST(GameRun, UserDataScriptRunsThroughLuasOwnLibraries) {
    // The script reports through a file named by an environment variable, which needs the os and
    // io libraries of Lua to work. It also records that hge is a table with nothing in it, for
    // which next returns nil.
    ScriptedGame scripted(
        "g_user_data = {}\n"
        "local f = assert(io.open(os.getenv('RECORD'), 'w'))\n"
        "f:write('ran ', type(hge), ' ', tostring(next(hge)))\n"
        "f:close()\n");
    const std::string record = scripted.game.DataHome() + "/record.txt";
    const auto run = scripted.game.Run(0.2, {{"RECORD", record}});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(ReadFile(record), "ran table nil");
    // The version comes from the settings that ScriptedGame writes.
    EXPECT_NE(scripted.Log().find("Config version: 3"), std::string::npos);
}

TEST(GameRun, PackIsOpenedWithThePassPhraseOfTheInstallationSettings) {
    // The resource scripts live only in an encrypted pack.
    const struct {
        const char* setting;
        bool readable;
    } cases[] = {{"pack_password=secret\n", true}, {"", false}, {"pack_password=wrong\n", false}};
    for (const auto& c : cases) {
        ScriptedGame scripted("g_user_data = {}\n");
        testing_support::TempDir staging;
        WriteFile(staging / "assets/data/res/static.res", "Sprite s { }\n");
        WriteFile(staging / "assets/data/res/dynamic.res", "Sprite d { }\n");
        // Run inside the staging folder, so that the entries are stored under paths beginning with
        // assets, as the game asks for them.
        const auto zip = testing_support::RunProcess(
            "/usr/bin/zip", {"-q", "-r", "-P", "secret", scripted.game.ProgramDir() + "/assets.dat", "assets"}, {}, 30,
            staging.Path());
        ASSERT_EQ(zip.exit_code, 0) << zip.output;
        // Replaces the settings written by the constructor, which had no pass phrase.
        scripted.WriteSettings(c.setting);
        const auto run = scripted.game.Run();
        // An unreadable pack does not stop the game: it still ends with 0, and only the log tells
        // that the resource script was not found.
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const bool missing = scripted.Log().find("static.res' not found") != std::string::npos;
        EXPECT_EQ(missing, !c.readable) << c.setting << scripted.Log();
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
        ScriptedGame scripted(c.script ? c.script : "");
        // The constructor writes a script in any case, so for the missing one the file has to be
        // deleted again.
        if (!c.script) std::remove((scripted.game.ProgramDir() + kUserDataScript).c_str());
        const auto run = scripted.game.Run();
        EXPECT_EQ(run.exit_code, 1) << c.logged;
        EXPECT_NE(scripted.Log().find(c.logged), std::string::npos) << scripted.Log();
    }
}

TEST(GameRun, NewSettingsVersionDropsSavedTablesAndPlayerSettings) {
    // The installation settings have version 3. A player's file with 2 is out of date and one with
    // 3 is current, so the same files are checked under both outcomes.
    for (const char* playerVersion : {"2", "3"}) {
        ScriptedGame scripted("g_user_data = {}\n");
        const std::string player = scripted.Player();
        const std::string mine = std::string("[game]\nversion=") + playerVersion + "\n[settings]\nfull_screen=false\n";
        WriteFile(player + "config.ini", mine);
        // The names probe the match on the extension: upper case counts as well, but .tbl followed
        // by something else does not.
        for (const char* name : {"save.tbl", "other.TBL", "keep.txt", "table.tbl.bak"}) WriteFile(player + name, "x");
        const auto run = scripted.game.Run();
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const bool changed = std::string(playerVersion) != "3";
        EXPECT_EQ(Exists(player + "save.tbl"), !changed) << playerVersion;
        EXPECT_EQ(Exists(player + "other.TBL"), !changed) << playerVersion;
        EXPECT_TRUE(Exists(player + "keep.txt"));
        EXPECT_TRUE(Exists(player + "table.tbl.bak"));
        // After a change of version the player's settings equal the installation's byte for byte.
        // Otherwise the player's own file is left exactly as it was.
        EXPECT_EQ(ReadFile(player + "config.ini"), changed ? ReadFile(scripted.game.InitialConfigPath()) : mine);
    }
}

}  // namespace
