// The sample game's start through its splash screen, run as a program: the
// picture, the video with its sound and the loading screen, then the fade
// to the main menu; headless and on a display of its own with snapshots.
#include "shots.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sstream>

using testing_support::GameFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

struct SplashRun {
    testing_support::ProcessResult result;
    std::string log;
};

SplashRun RunGame(const GameFolder& game, const std::string& input, double seconds, bool display = false) {
    WriteFile(game.DataHome() + "/input.txt", input);
    std::map<std::string, std::string> env = {{"LARKSPUR_INPUT_SCRIPT", game.DataHome() + "/input.txt"}};
    SplashRun run;
    if (display) {
        env["LSAN_OPTIONS"] = "detect_leaks=0";  // as the menu snapshot run
        run.result = game.RunOnOwnDisplay(seconds, env, 240);
    } else {
        run.result = game.Run(seconds, env, 240);
    }
    run.log = ReadFile(game.PlayerDir() + "game.log");
    return run;
}

// The lines of the splash screen and the menu scripts, in order.
std::string Sequence(const std::string& log) {
    std::istringstream in(log);
    std::string lines;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Splash ", 0) == 0 || line.rfind("menu ", 0) == 0) lines += line + "\n";
    }
    return lines;
}

const char* const kSequence =
    "Splash screen g_splash_screens: 3 items\n"
    "Splash item: image\n"
    "Splash item: video\n"
    "Splash item: loading\n"
    "Splash screen done: fading to g_main_screen\n"
    "menu screen g_main_screen entered \n";

TEST(SplashRun, GameRunsFromItsSplashScreenToTheMainMenuWithoutInput) {
    GameFolder game;
    const SplashRun run = RunGame(game, "", 8.0);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    EXPECT_EQ(Sequence(run.log), kSequence) << run.log;
    // The video's sound and the loading music were found.
    EXPECT_EQ(run.log.find("cannot"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("WARNING"), std::string::npos) << run.log;
    // Still on the splash screen half-way: the menu is not there yet.
    GameFolder early;
    const SplashRun partial = RunGame(early, "", 3.0);
    ASSERT_EQ(partial.result.exit_code, 0) << partial.result.output;
    EXPECT_EQ(Sequence(partial.log), "Splash screen g_splash_screens: 3 items\nSplash item: image\nSplash item: video\n");
}

TEST(SplashRun, EscapeAndClicksSkipNothingOfTheSplashScreen) {
    // The splash screen has no key handlers and its items take no clicks:
    // the run is the one without input, and the menu's keys do nothing there.
    GameFolder quiet;
    const SplashRun plain = RunGame(quiet, "", 4.2);
    GameFolder game;
    const SplashRun run = RunGame(game,
                                  "0.50 press ESCAPE\n1.00 click 512 384\n"
                                  "2.50 press ESCAPE\n3.00 click 512 384\n3.10 click 100 100 RBUTTON\n"
                                  "4.10 press ESCAPE\n",
                                  4.2);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    EXPECT_EQ(Sequence(run.log), Sequence(plain.log));
    // The whole log but its first line, which names the input script.
    EXPECT_EQ(run.log.substr(run.log.find('\n')), plain.log.substr(plain.log.find('\n')));
}

TEST(SplashRun, SnapshotsShowThePictureTheVideoTheLoadingBarAndTheMenu) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    GameFolder game;
    // A snapshot shows the last frame drawn before its time.
    const SplashRun run = RunGame(game,
                                  "1.00 snapshot\n"   // 1: the picture, opaque
                                  "3.00 snapshot\n"   // 2: the video's still stretch
                                  "4.15 snapshot\n"   // 3: the loading bar part-way
                                  "4.30 snapshot\n"   // 4: the fade from the full bar to the menu
                                  "8.00 snapshot\n",  // 5: the main menu
                                  8.1, true);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    ASSERT_NE(run.log.find("Display: OpenGL"), std::string::npos) << run.log;
    EXPECT_EQ(Sequence(run.log), kSequence) << run.log;

    // The logo stretched over the screen: the lantern's white glass on a
    // night-blue field.
    const Shot picture = ReadShot(game.ProgramDir() + "/shot001.bmp");
    ASSERT_EQ(picture.image.width, 1024);
    EXPECT_TRUE(Near(picture.At(512, 250), 254, 254, 254, 6));
    EXPECT_TRUE(Near(picture.At(40, 40), 20, 40, 90));
    EXPECT_TRUE(Near(picture.At(40, 740), 10, 25, 60));

    // The video's view of the valley at dawn, stretched over the screen:
    // the green bank below, the rosy sky above.
    const Shot video = ReadShot(game.ProgramDir() + "/shot002.bmp");
    EXPECT_TRUE(Near(video.At(100, 650), 74, 121, 55, 10));
    EXPECT_TRUE(Near(video.At(490, 300), 199, 152, 145, 10));

    // The bar fills from the left: gold at its start, the dark wood of its
    // frame behind its end.
    const Shot loading = ReadShot(game.ProgramDir() + "/shot003.bmp");
    EXPECT_TRUE(Near(loading.At(330, 660), 210, 170, 72, 6));
    EXPECT_TRUE(Near(loading.At(730, 660), 40, 26, 12));
    EXPECT_TRUE(Near(loading.At(100, 100), 61, 53, 73));

    // The fade to the menu darkens the loading picture with its full bar;
    // the screen does not go black before the fade.
    const Shot fade = ReadShot(game.ProgramDir() + "/shot004.bmp");
    const DWORD bar = fade.At(730, 660);
    EXPECT_GT(Red(bar), Blue(bar) + 30) << "the full bar, darkened";
    EXPECT_GT(Red(fade.At(100, 100)) + Blue(fade.At(100, 100)), 10);

    // The main menu: a button at rest.
    const Shot menu = ReadShot(game.ProgramDir() + "/shot005.bmp");
    EXPECT_TRUE(Near(menu.At(400, 348), 91, 57, 28, 6));
}

}  // namespace
