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

// Button centres (the menu buttons are 240 x 56).
const char* const kProfile = "512 278";      // main_to_user
const char* const kUserToMarket = "372 624";
const char* const kUserBack = "652 624";
const char* const kMarketBack = "652 688";

TEST(MenuRun, ButtonsFadeThroughTheScreensAndTheHistoryWalksBack) {
    GameFolder game;
    // A screen change takes about 0.8 s here: 0.2 s leave, 0.2 s fade-out,
    // 0.2 s fade-in, 0.2 s enter.
    std::string input = "1.00 click 884 564\n"    // the round button's transparent corner
                        "1.10 click 928 608\n";   // its star
    input += std::string("1.30 click ") + kProfile + "\n";
    input += std::string("2.60 click ") + kUserToMarket + "\n";
    input += std::string("3.80 click ") + kMarketBack + " RBUTTON\n";   // on_click, but no action
    input += std::string("3.90 click ") + kMarketBack + "\n";
    input += std::string("5.20 click ") + kUserBack + "\n";
    const MenuRun run = RunMenus(game, input, 6.6);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    EXPECT_EQ(Joined(run.lines),
              "menu screen g_main_screen entered \n"
              "menu click main_star_button 1 false \n"
              "menu call image_set_blink main_star 1.2 3 show \n"
              "menu call fire_particles_magic sparks 152 182 \n"
              "menu call fire_particles_magic stars 152 182 \n"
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
    const std::string input = std::string("1.00 click ") + kProfile + "\n" + "1.10 click " + kProfile + "\n" +
                              "1.40 click " + kUserToMarket + "\n";
    const MenuRun run = RunMenus(game, input, 2.2);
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
                              "2.31 press F12\n"          // 2: half-way through the fade-out
                              "2.53 press F12\n"          // 3: half-way through the fade-in
                              "2.73 press F12\n"          // 4: the user screen's buttons sliding in
                              "3.20 press F12\n";         // 5: the user screen
    const MenuRun run = RunMenus(game, input, 3.3, true);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    ASSERT_NE(run.log.find("Display: OpenGL"), std::string::npos) << run.log;

    const Shot menu = ReadShot(game.ProgramDir() + "/shot001.bmp");
    ASSERT_EQ(menu.image.width, 1024) << run.log;
    ASSERT_EQ(menu.image.height, 768);
    // The hovered button shows its over picture, the other its up picture
    // (the same row of each: the faces are shaded from top to bottom).
    EXPECT_TRUE(Near(menu.At(400, 278), 111, 71, 35, 6));
    EXPECT_TRUE(Near(menu.At(400, 348), 91, 57, 28, 6));
    // The round button's blue face, and the flowing water.
    EXPECT_TRUE(Near(menu.At(928, 570), 60, 70, 140, 6));
    EXPECT_GT(Blue(menu.At(10, 740)), Red(menu.At(10, 740)) + 60);
    // The tapping hand at the mouse (its hot spot at 10, 2): its palm lies
    // 8 right of and 20 below the mouse, over the hovered button.
    EXPECT_TRUE(Near(menu.At(520, 298), 240, 208, 160, 8));
    // The glow of the particle kit rises from the line at 880, 690 and
    // brightens the hills there.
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

    // 0.2 s of leave animation, then the fade-out: at 2.31 about half dark.
    const Shot fadeOut = ReadShot(game.ProgramDir() + "/shot002.bmp");
    EXPECT_NEAR(Darkening(fadeOut.At(100, 50), Red(sky), Green(sky), Blue(sky)), 0.5f, 0.1f);
    EXPECT_GT(Blue(fadeOut.At(400, 278)), Red(fadeOut.At(400, 278)) + 10) << "the buttons have left the sky";

    // The profile's background is one picture: its dimmed sky at half the
    // fade-in.
    const Shot fadeIn = ReadShot(game.ProgramDir() + "/shot003.bmp");
    EXPECT_NEAR(Darkening(fadeIn.At(100, 50), 53, 101, 154), 0.5f, 0.1f);

    // The buttons slide up from the bottom: half-way, the Market button's
    // place is still the board's parchment, and the button is below it.
    const Shot entering = ReadShot(game.ProgramDir() + "/shot004.bmp");
    EXPECT_TRUE(Near(entering.At(260, 610), 246, 236, 206));
    bool buttonBelow = false;
    for (int y = 640; y < 768 && !buttonBelow; ++y) buttonBelow = Near(entering.At(300, y), 91, 57, 28, 6);
    EXPECT_TRUE(buttonBelow);

    const Shot user = ReadShot(game.ProgramDir() + "/shot005.bmp");
    EXPECT_TRUE(Near(user.At(100, 50), 53, 101, 154));
    EXPECT_TRUE(Near(user.At(380, 470), 246, 236, 206));   // the board
    EXPECT_TRUE(Near(user.At(260, 624), 91, 57, 28, 6));   // the Market button
    EXPECT_TRUE(Near(user.At(540, 624), 91, 57, 28, 6));   // and Back
}

// Pixels of the box in the tapping hand's palm colour.
int HandPixels(const Shot& shot, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += Near(shot.At(x, y), 240, 208, 160, 8) ? 1 : 0;
    }
    return n;
}

TEST(MenuRun, ThePointerIsDrawnWhereTheMouseIsBeforeItFirstMoves) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    GameFolder game;
    // No mouse input at all: the virtual display's pointer rests at its
    // middle, which is the middle of the window centred on it.
    const MenuRun run = RunMenus(game, "1.00 press F12\n", 1.2, true);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    const Shot menu = ReadShot(game.ProgramDir() + "/shot001.bmp");
    ASSERT_EQ(menu.image.width, 1024) << run.log;
    EXPECT_EQ(HandPixels(menu, 0, 0, 48, 48), 0) << "the hand in the corner";
    EXPECT_GT(HandPixels(menu, 512, 384, 532, 414), 40) << "the hand at the mouse";
}

}  // namespace
