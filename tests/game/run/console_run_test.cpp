// The developer console in the built game on a virtual display: F10 turns
// developer mode on, the grave key opens the console, and a line typed,
// a completion, the history and a paste from the desktop clipboard run in
// the game's Lua state.
#include "menu_run.h"

#include <gtest/gtest.h>

namespace {

using namespace menu_run;
using testing_support::ProcessResult;

// The game on a display of its own, with the text on the desktop clipboard
// (xclip keeps it there while the display lives).
ProcessResult RunWithClipboard(const GameFolder& game, const std::string& input, double seconds,
                               const std::string& clipboard) {
    WithoutSplash(game);
    WriteFile(game.DataHome() + "/input.txt", input);
    const std::map<std::string, std::string> env = {
        {"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/input.txt"},
        {"LARKSPUR_HEADLESS", "0"},
        {"XDG_DATA_HOME", game.DataHome()},
        {"LARKSPUR_TIMESTEP", "0.01"},
        {"LARKSPUR_QUIT_AFTER", std::to_string(seconds)},
        {"LSAN_OPTIONS", "detect_leaks=0"},
        {"CLIPBOARD_TEXT", clipboard},
    };
    std::vector<std::string> args = game.OwnDisplayOptions();
    args.insert(args.end(), {"/bin/sh", "-c",
                             "printf '%s' \"$CLIPBOARD_TEXT\" | xclip -selection clipboard >/dev/null 2>&1; exec \"$0\"",
                             game.Binary()});
    return testing_support::RunProcess("/usr/bin/xvfb-run", args, env, 240, "/");
}

TEST(ConsoleRun, RunsLinesCompletesWalksTheHistoryAndPastes) {
    if (!testing_support::Exists("/usr/bin/xclip")) GTEST_SKIP() << "xclip is not installed (tools/dev/run_tests.sh installs it)";
    GameFolder game;
    const std::string input =
        "1.00 press GRAVE\n"         // not yet in developer mode: nothing
        "1.10 press F10\n"           // developer mode on
        "1.30 press GRAVE\n"         // the console opens
        "1.50 text print(1+1)\n"
        "1.70 press ENTER\n"
        "1.80 text get_ti\n"
        "1.90 press TAB\n"           // hge.get_title
        "1.95 press HOME\n"
        "2.00 text print(\n"
        "2.10 press END\n"
        "2.15 text ())\n"
        "2.25 press ENTER\n"
        "2.35 press UP\n"            // the last line
        "2.40 press UP\n"            // the one before: print(1+1)
        "2.45 press ENTER\n"
        "2.55 down CTRL\n"
        "2.57 press V\n"
        "2.59 up CTRL\n"
        "2.65 press ENTER\n"
        "2.75 text hge.log('from the console')\n"
        "3.05 press ENTER\n"
        "3.20 snapshot\n"
        "3.30 press GRAVE\n"         // closed
        "3.40 snapshot\n";
    const ProcessResult result = RunWithClipboard(game, input, 3.6, "print('pasted ' .. 6*7)\nsecond line");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::string& out = result.output;
    const std::string expected = "print(1+1)\n2\n"
                                 "print(hge.get_title())\n" + game.Title() + "\n"
                                 "print(1+1)\n2\n"
                                 "print('pasted ' .. 6*7)\npasted 42\n"
                                 "hge.log('from the console')\n";
    EXPECT_NE(out.find(expected), std::string::npos) << out;

    const std::string log = ReadFile(game.PlayerDir() + "game.log");
    EXPECT_NE(log.find("developer mode true \n"), std::string::npos) << log;
    EXPECT_NE(log.find("\nfrom the console \n"), std::string::npos) << log;

    // Open, the console darkens the top half and writes in green; closed,
    // the menu shows there again.
    const Shot open = ReadShot(game.ProgramDir() + "/shot001.bmp");
    const Shot closed = ReadShot(game.ProgramDir() + "/shot002.bmp");
    ASSERT_EQ(open.image.width, 1024);
    EXPECT_TRUE(Near(open.At(1000, 100), 0, 0, 0));
    EXPECT_FALSE(Near(closed.At(1000, 100), 0, 0, 0));
    int green = 0;
    for (int y = 0; y < 384; ++y) {
        for (int x = 0; x < 600; ++x) green += Near(open.At(x, y), 0, 255, 0, 40);
    }
    EXPECT_GT(green, 200);
    EXPECT_FALSE(Near(open.At(1000, 600), 0, 0, 0));
}

}  // namespace
