// A failure where the system's message box cannot be shown
// (LARKSPUR_ERROR_BOX=window stands for a desktop without one): the text is
// drawn in a window of the game's own with the system font until a key ends
// it. Headless, the text goes to standard error only.
#include "shots.h"
#include "test_support.h"

#include <gtest/gtest.h>

using testing_support::Exists;
using testing_support::GameFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

const char* const kFailure = "g_missing - is not a valid screen table";

// A game whose start fails once its window is open: its splash table is missing.
void BreakTheStart(const GameFolder& game) {
    std::string config = ReadFile(game.InitialConfigPath());
    const std::string table = "lua_table_name=g_splash_screens";
    config.replace(config.find(table), table.size(), "lua_table_name=g_missing");
    WriteFile(game.InitialConfigPath(), config);
    // The window takes a snapshot, then a key ends it; a second snapshot
    // would come only if the window stayed.
    WriteFile(game.DataHome() + "/input.txt", "0.3 snapshot\n0.5 press A\n2.0 snapshot\n");
}

std::map<std::string, std::string> Env(const GameFolder& game) {
    return {{"LARKSPUR_ERROR_BOX", "window"},
            {"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/input.txt"},
            {"LSAN_OPTIONS", "detect_leaks=0"}};   // the OpenGL driver's own allocations
}

bool Dark(DWORD c) { return Red(c) < 100 && Green(c) < 100 && Blue(c) < 100; }

int DarkPixels(const Shot& shot, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += Dark(shot.At(x, y));
    }
    return n;
}

TEST(FailureWindow, ShowsTheFailureInTheGameWindowUntilAKeyIsPressed) {
    GameFolder game;
    BreakTheStart(game);
    // Bounded twice: the game's own clock ends the window after 10 s, and
    // the process is killed after 120 s.
    const auto run = game.RunOnOwnDisplay(10.0, Env(game), 120);
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find(kFailure), std::string::npos) << run.output;
    EXPECT_NE(ReadFile(game.PlayerDir() + "game.log").find(kFailure), std::string::npos);

    ASSERT_TRUE(Exists(game.ProgramDir() + "/shot001.bmp")) << run.output;
    EXPECT_FALSE(Exists(game.ProgramDir() + "/shot002.bmp")) << "the key press ended the window";
    const Shot shot = ReadShot(game.ProgramDir() + "/shot001.bmp");
    ASSERT_EQ(shot.image.width, 800);
    ASSERT_EQ(shot.image.height, 450);
    EXPECT_TRUE(Near(shot.At(400, 300), 240, 240, 240)) << "a light box";
    // Dark text: the caption, the failure's first line and the closing hint
    // at the bottom, all inside the margins.
    EXPECT_GT(DarkPixels(shot, 24, 24, 200, 42), 30) << "the caption";
    EXPECT_GT(DarkPixels(shot, 24, 60, 776, 78), 100) << "the failure's text";
    EXPECT_GT(DarkPixels(shot, 24, 408, 400, 426), 100) << "the closing hint";
    EXPECT_EQ(DarkPixels(shot, 0, 0, 20, 450), 0);
    EXPECT_EQ(DarkPixels(shot, 0, 0, 800, 20), 0);
}

TEST(FailureWindow, HeadlessTheFailureGoesToStandardErrorOnly) {
    GameFolder game;
    BreakTheStart(game);
    const auto run = game.Run(10.0, Env(game), 120);
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.exit_code, 1) << run.output;
    // Once, as the box gives it, its file named from the source tree's root
    // as in the log, whichever folder the game was built in.
    const std::string text = "src/screens/common/ascreen.cpp(";
    EXPECT_NE(run.output.find("Exception: " + text), std::string::npos) << run.output;
    const std::size_t first = run.output.find(kFailure);
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(kFailure, first + 1), std::string::npos) << "printed twice:\n" << run.output;
    const std::string log = ReadFile(game.PlayerDir() + "game.log");
    EXPECT_NE(log.find("\n" + text), std::string::npos) << log;
    EXPECT_EQ(log.find(LARKSPUR_SOURCE_DIR "/src/"), std::string::npos) << log;
    EXPECT_FALSE(Exists(game.ProgramDir() + "/shot001.bmp")) << "no window";
}

// The window and its OpenGL context open beside the game's set-up; where
// the display has no OpenGL, the game ends at its first drawing with the
// reason in the log and on standard error, not as a clean run.
TEST(FailureWindow, ADisplayWithoutOpenGLEndsTheGameWithTheReason) {
    GameFolder game;
    std::map<std::string, std::string> env = Env(game);
    env["LARKSPUR_HEADLESS"] = "0";
    env["XDG_DATA_HOME"] = game.DataHome();
    env["LARKSPUR_TIMESTEP"] = "0.01";
    env["LARKSPUR_QUIT_AFTER"] = "10";
    std::vector<std::string> args = game.OwnDisplayOptions();
    args.at(args.size() - 1) += " -extension GLX";
    args.push_back(game.Binary());
    const auto run = testing_support::RunProcess("/usr/bin/xvfb-run", args, env, 120, "/");
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.exit_code, 1) << run.output;
    const std::string log = ReadFile(game.PlayerDir() + "game.log");
    EXPECT_NE(log.find("can't create window: "), std::string::npos) << log;
    EXPECT_NE(run.output.find("can't create window: "), std::string::npos) << run.output;
    EXPECT_NE(log.find("Splash screen g_splash_screens"), std::string::npos) << "the set-up ran meanwhile\n" << log;
}

}  // namespace
