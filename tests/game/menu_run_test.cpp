// The sample game's menu screens, driven through the built game by scripted
// mouse input on the virtual clock. The menu scripts log every click they
// get ("menu click"), every call a click makes ("menu call") and every
// screen they enter and leave ("menu screen"); F12 takes a snapshot. The
// splash screen is left out, so the main menu comes first (the splash run has
// tests of its own).
#include "menu_run.h"

#include <cstdlib>
#include <gtest/gtest.h>

using testing_support::GameFolder;

namespace {

using namespace menu_run;

// Button centres (the buttons are 240 x 56 at x 392).
const char* const kProfile = "512 308";      // main_to_user
const char* const kUserToMarket = "512 568";
const char* const kBack = "512 648";         // user_back, market_back

TEST(MenuRun, ButtonsFadeThroughTheScreensAndTheHistoryWalksBack) {
    GameFolder game;
    // A screen change takes about 3 s here: 0.5 s leave, 1 s fade-out, 1 s
    // fade-in, 0.5 s enter.
    std::string input = "1.70 click 466 452\n"    // the round button's transparent corner
                        "1.80 click 512 498\n";   // its star
    input += std::string("2.00 click ") + kProfile + "\n";
    input += std::string("5.40 click ") + kUserToMarket + "\n";
    input += std::string("8.80 click ") + kBack + " RBUTTON\n";   // on_click, but no action
    input += std::string("8.90 click ") + kBack + "\n";
    input += std::string("12.30 click ") + kBack + "\n";
    const MenuRun run = RunMenus(game, input, 15.6);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    EXPECT_EQ(Joined(run.lines),
              "menu screen g_main_screen entered \n"
              "menu click main_star_button 1 false \n"
              "menu call image_set_blink main_star 2 2 show \n"
              "menu click main_to_user 1 false \n"
              "menu call fade g_user_screen true \n"
              "menu screen g_main_screen left \n"
              "menu screen g_user_screen entered \n"
              "menu click user_to_market 1 false \n"
              "menu call fade g_market_screen true \n"
              "menu screen g_user_screen left \n"
              "menu screen g_market_screen entered \n"
              "menu click market_back 2 true \n"
              "menu click market_back 2 false \n"
              "menu click market_back 1 false \n"
              "menu call pop_prev_screen_id \n"
              "menu call fade g_user_screen false \n"
              "menu screen g_market_screen left \n"
              "menu screen g_user_screen entered \n"
              "menu click user_back 1 false \n"
              "menu call pop_prev_screen_id \n"
              "menu call fade g_main_screen false \n"
              "menu screen g_user_screen left \n"
              "menu screen g_main_screen entered \n");
    EXPECT_EQ(run.log.find("WARNING"), std::string::npos) << run.log;
}

TEST(MenuRun, ClickDuringTheChangeIsNotTaken) {
    // While a change runs the old screen's buttons slide away and the new
    // screen's are not there yet: clicks at their places do nothing.
    GameFolder game;
    const std::string input = std::string("2.00 click ") + kProfile + "\n" + "2.30 click " + kProfile + "\n" +
                              "3.00 click " + kUserToMarket + "\n";
    const MenuRun run = RunMenus(game, input, 6.0);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    EXPECT_EQ(Joined(run.lines),
              "menu screen g_main_screen entered \n"
              "menu click main_to_user 1 false \n"
              "menu call fade g_user_screen true \n"
              "menu screen g_main_screen left \n"
              "menu screen g_user_screen entered \n");
}

TEST(MenuRun, TheMainMenuStartsItsMusicAndAmbientSet) {
    GameFolder game;
    const MenuRun run = RunMenus(game, "", 2.0);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    EXPECT_NE(run.log.find("media music menu_theme \n"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("media ambient menu \n"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("can't find"), std::string::npos) << run.log;
}

// ---- On OpenGL under Xvfb: snapshots of the running game ----

TEST(MenuRun, SnapshotsShowTheMenuTheFadeAndTheUserScreen) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    GameFolder game;
    // F12 is released (and the snapshot taken) one frame after its press:
    // the snapshot shows the frame of the press.
    const std::string input = std::string("1.80 move ") + kProfile + "\n"
                              "1.90 press F12\n"          // 1: the menu, the mouse over Profile
                              "2.00 click " + kProfile + "\n"
                              "3.01 press F12\n"          // 2: half-way through the fade-out
                              "4.05 press F12\n"          // 3: half-way through the fade-in
                              "4.80 press F12\n"          // 4: the user screen's buttons sliding in
                              "5.50 press F12\n";         // 5: the user screen
    const MenuRun run = RunMenus(game, input, 5.6, true);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    ASSERT_NE(run.log.find("Display: OpenGL"), std::string::npos) << run.log;

    const Shot menu = ReadShot(game.ProgramDir() + "/shot001.bmp");
    ASSERT_EQ(menu.image.width, 1024) << run.log;
    ASSERT_EQ(menu.image.height, 768);
    // The hovered button shows its over picture, the other its up picture.
    EXPECT_TRUE(Near(menu.At(400, 308), 70, 120, 220));
    EXPECT_TRUE(Near(menu.At(400, 388), 40, 70, 140));
    // The round button's rim, the sun (a sprite part) and the flowing water.
    EXPECT_TRUE(Near(menu.At(470, 498), 240, 150, 80));
    EXPECT_GT(Red(menu.At(820, 130)), 200);
    EXPECT_GT(Green(menu.At(820, 130)), 180);
    EXPECT_GT(Blue(menu.At(10, 740)), Red(menu.At(10, 740)));
    // The tapping hand at the mouse (its hot spot at 10, 2): its palm lies
    // 8 right of and 20 below the mouse, over the hovered button.
    EXPECT_TRUE(Near(menu.At(520, 328), 240, 208, 160, 8));
    // The glow of the particle kit rises from the line at 880, 690 and
    // brightens the dark hills there (about 83, 105, 66 and 55, 76, 46).
    int glowing = 0;
    for (int y = 640; y < 700; ++y) {
        for (int x = 780; x < 980; ++x) {
            const DWORD c = menu.At(x, y);
            glowing += Red(c) + Green(c) + Blue(c) > 320 ? 1 : 0;
        }
    }
    EXPECT_GT(glowing, 20);
    // The sky is a mix of the dawn and day pictures.
    const DWORD sky = menu.At(100, 50);
    EXPECT_GT(Red(sky) + Green(sky) + Blue(sky), 150) << std::hex << sky;

    // 0.5 s of leave animation, then the fade-out: at 3.01 about half dark.
    const Shot fadeOut = ReadShot(game.ProgramDir() + "/shot002.bmp");
    EXPECT_NEAR(Darkening(fadeOut.At(100, 50), Red(sky), Green(sky), Blue(sky)), 0.49f, 0.04f);
    const DWORD darkSky = fadeOut.At(100, 50);
    EXPECT_TRUE(Near(fadeOut.At(400, 308), Red(darkSky), Green(darkSky), Blue(darkSky))) << "the buttons have left";

    // The user screen's background is one picture: its stripe colour
    // (70, 50, 100) at half the fade-in.
    const Shot fadeIn = ReadShot(game.ProgramDir() + "/shot003.bmp");
    EXPECT_NEAR(Darkening(fadeIn.At(100, 50), 70, 50, 100), 0.49f, 0.04f);

    // The buttons slide up from the bottom: half-way, the Market button's
    // place is still background (a stripe of (80, 60, 115) there).
    const Shot entering = ReadShot(game.ProgramDir() + "/shot004.bmp");
    EXPECT_TRUE(Near(entering.At(400, 548), 80, 60, 115));
    bool buttonBelow = false;
    for (int y = 600; y < 768 && !buttonBelow; ++y) buttonBelow = Near(entering.At(400, y), 40, 70, 140);
    EXPECT_TRUE(buttonBelow);

    const Shot user = ReadShot(game.ProgramDir() + "/shot005.bmp");
    EXPECT_TRUE(Near(user.At(100, 50), 70, 50, 100));
    EXPECT_TRUE(Near(user.At(400, 548), 40, 70, 140));
    EXPECT_TRUE(Near(user.At(400, 628), 40, 70, 140));
}

}  // namespace
