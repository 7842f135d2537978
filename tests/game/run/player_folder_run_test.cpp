// Start-up of the built game, run as a separate process in a program folder
// of its own with its own player data folder.
#include "system_assets.h"
#include "test_support.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using testing_support::Exists;
using testing_support::GameFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

TEST(Startup, FirstStartCreatesThePlayerFolderWithSettingsAndLog) {
    GameFolder game;
    auto run = game.Run();
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string player = game.PlayerDir();
    EXPECT_EQ(ReadFile(player + "config.ini"), ReadFile(game.InitialConfigPath()));
    const std::string log = ReadFile(player + "game.log");
    EXPECT_NE(log.find("Display: headless, 1024x768, windowed"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "Engine shut down."), 1u);
}

TEST(Startup, ExistingPlayerSettingsAreKeptAndMissingKeysTakeDefaults) {
    struct Case {
        const char* settings;
        const char* mode;
        const char* volumes;
    } cases[] = {{"full_screen=TrUe\neffect_volume=10\nstream_volume=20\n", "full screen",
                  "effects 10, music 100, streams 20"},
                 {"full_screen=yes\n", "windowed", "effects 75, music 100, streams 75"},
                 {"full_screen=\n", "windowed", "effects 75, music 100, streams 75"},
                 {"", "full screen", "effects 75, music 100, streams 75"}};   // missing keys take defaults
    for (const auto& c : cases) {
        GameFolder game;
        const std::string config = game.PlayerDir() + "config.ini";
        // The installation's settings version, so that the player's file stays.
        const std::string mine = std::string("[game]\nversion=1\n[settings]\n") + c.settings + "; kept as it is\n";
        WriteFile(config, mine);
        auto run = game.Run();
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(ReadFile(config), mine);
        const std::string log = ReadFile(game.PlayerDir() + "game.log");
        EXPECT_NE(log.find(std::string("1024x768, ") + c.mode), std::string::npos) << log;
        EXPECT_NE(log.find(c.volumes), std::string::npos) << log;
    }
}

TEST(Startup, SecondCopyRaisesTheFirstSaysSoAndCreatesNothing) {
    // A title of its own, so that no other test's game is taken for the first copy.
    const std::string title = "Instance test " + std::to_string(::getpid());
    const std::string userData = "/assets/data/scripts/system/g_user_data.lua";
    GameFolder first(false);
    // The first copy holds the lock once its scripts run; it tells its
    // process id then, and runs until it is asked to close.
    WriteFile(first.InitialConfigPath(), "[game]\ntitle=" + title + "\n[settings]\nexit_game_window_handler=\n");
    const std::string pidFile = first.DataHome() + "/first.pid";
    WriteFile(first.ProgramDir() + userData, "g_user_data = {}\nfunction SaveUserData() end\n"
                                             "os.execute('echo $PPID > \"" + pidFile + "\"')\n");
    LinkSystemAssets(first.ProgramDir());
    testing_support::ProcessResult first_run;
    std::thread runner([&] { first_run = first.Run(100000, {{"LARKSPUR_TIMESTEP", ""}}, 240); });
    pid_t first_pid = 0;
    for (int i = 0; i < 12000 && first_pid == 0; ++i) {
        first_pid = std::atoi(ReadFile(pidFile).c_str());
        if (first_pid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Another player folder: the lock is the user's and the title's.
    GameFolder second(false);
    WriteFile(second.InitialConfigPath(), "[game]\ntitle=" + title + "\n");
    WriteFile(second.ProgramDir() + userData, "g_user_data = {}\n");
    LinkSystemAssets(second.ProgramDir());
    auto second_run = second.Run();
    if (first_pid > 0) ::kill(first_pid, SIGTERM);
    runner.join();

    ASSERT_GT(first_pid, 0) << first_run.output;
    EXPECT_EQ(second_run.exit_code, 0) << second_run.output;
    EXPECT_EQ(second_run.output, "The game \"" + title +
                                     "\" is already running for this user (on this or another display); its window "
                                     "was asked to come to the front. This copy ends.\n");
    EXPECT_FALSE(Exists(second.DataHome() + "/Tarsel")) << "the second copy made a player folder";
    EXPECT_EQ(first_run.exit_code, 0) << first_run.output;
    EXPECT_FALSE(first_run.timed_out);
    EXPECT_NE(ReadFile(first.PlayerDir(title) + "game.log").find("Window raised for another copy of the game."),
              std::string::npos);
}

TEST(Startup, FailureIsLoggedShownAndEndsWithANonZeroCode) {
    GameFolder game(false);   // no installation settings to copy
    auto run = game.Run();
    EXPECT_EQ(run.exit_code, 1);
    const std::string log = ReadFile(game.PlayerDir("no title...") + "game.log");
    // The failure says why: the file it copies is missing, named by its path.
    const std::string failure = "):can't copy config.ini to user folder. The installation's settings file '" +
                                game.InitialConfigPath() + "' is missing.";
    EXPECT_NE(log.find(failure + "\n"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "Engine shut down."), 0u);   // it never started
    EXPECT_NE(run.output.find("Exception: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(failure), std::string::npos) << run.output;
    EXPECT_FALSE(Exists(game.PlayerDir("no title...") + "config.ini"));
}

}  // namespace
