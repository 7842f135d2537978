// The controls of the sample game's user and market screens, driven through
// the built game by scripted input. The screens' scripts log what their
// controls report ("user ...", "market ...") and what their probes see
// whenever it changes.
#include "menu_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace menu_run;

// The way to the user screen: it is entered about 3 s after the click.
const std::string kToUser = "2.00 click 512 308\n";

// A capital letter typed at `time`, with Shift held.
std::string Capital(const std::string& time, const std::string& key) {
    return time + " down SHIFT\n" + time + " press " + key + "\n" + time + " up SHIFT\n";
}

// The index of the first line at or after `from` that equals `line`, or -1;
// a `line` that ends in "*" matches every line that starts with the rest.
int Find(const std::vector<std::string>& lines, const std::string& line, int from = 0) {
    const bool prefix = !line.empty() && line.back() == '*';
    const std::string wanted = prefix ? line.substr(0, line.size() - 1) : line;
    for (std::size_t n = static_cast<std::size_t>(from); n < lines.size(); ++n) {
        if (prefix ? lines[n].rfind(wanted, 0) == 0 : lines[n] == wanted) return static_cast<int>(n);
    }
    return -1;
}

// The lines appear in this order (others may come between them).
void ExpectInOrder(const MenuRun& run, const std::vector<std::string>& expected) {
    int at = 0;
    for (const std::string& line : expected) {
        const int found = Find(run.lines, line, at);
        ASSERT_GE(found, 0) << "missing after line " << at << ": " << line << "\n" << Joined(run.lines);
        at = found + 1;
    }
}

TEST(ControlsRun, UserScreenTakesANameTheVolumesAndShowsItsHints) {
    GameFolder game;
    const std::string input = kToUser + "5.20 click 512 168\n" +   // the name field takes the focus
                              Capital("5.30", "T") + "5.33 press O\n5.36 press V\n5.39 press A\n5.42 press N\n"
                              "5.50 press BACKSPACE\n" +
                              "5.60 char 233\n"                     // e acute, outside ASCII
                              "5.70 press 7\n"                      // a digit, which the script drops
                              "5.80 click 512 218\n5.90 press X\n" +          // the password field
                              "6.00 move 426 268\n"
                              "6.05 down LBUTTON\n"
                              "6.10 move 554 268\n"                  // three quarters of the track
                              "6.20 up LBUTTON\n"
                              "6.30 click 376 314\n"                 // the sound box
                              "6.50 move 512 568\n"                  // resting on Market
                              "8.00 move 100 700\n";
    const MenuRun run = RunMenus(game, input, 9.0, false, "user ");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    ExpectInOrder(run, {
        "user name user_name T HGEK_T T ",
        "user name user_name To HGEK_O To ",
        "user name user_name Tovan HGEK_N Tovan ",
        "user name user_name Tova  Tova ",
        "user name user_name Tova\xE9  Tova\xE9 ",
        "user name user_name Tova\xE9" "7 HGEK_7 Tova\xE9 ",   // the returned text becomes the field's
        "user secret user_secret 1 ",
        "user music move 0.75 ",
        "user music volume 75 ",
        "user sound true 100 ",
    });
    EXPECT_EQ(ReadFile(game.PlayerDir() + "game.log").find("WARNING"), std::string::npos) << run.log;

    // The greeting types itself out and then calls its function; the bar
    // slides up to full and reports it.
    ExpectInOrder(run, {"user probe typing 0.*", "user typed user_greeting Welcome, traveller finish_typing ",
                        "user probe finish_typing 0.*", "user probe finish_typing 1.0 false Tova\xE9 ",
                        "user progress full user_progress 1 "});
    // The hint shows only after the mouse has rested on the button, and
    // goes when the mouse leaves.
    ExpectInOrder(run, {"user probe finish_typing 1.0 false Tova\xE9 ", "user probe finish_typing 1.0 true Tova\xE9 ",
                        "user probe finish_typing 1.0 false Tova\xE9 "});
}

TEST(ControlsRun, MarketDialogsQueueByPriorityAndBlockTheScreenBehind) {
    GameFolder game;
    const std::string input = kToUser +
                              "5.40 click 512 568\n"   // Market
                              "8.80 click 512 568\n"   // News: both dialogs, the alert first
                              "9.80 click 512 568\n"   // News again, behind the blocker
                              "10.50 click 100 100\n"  // outside the dialog: it shakes
                              "12.00 click 512 648\n"  // Back, behind the blocker
                              "13.00 click 512 388\n"  // the alert's OK: the offer follows
                              "15.00 click 512 388\n"; // the offer's OK
    const MenuRun run = RunMenus(game, input, 17.0, false, "m");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    ExpectInOrder(run, {
        "menu screen g_market_screen entered ",
        "menu click market_news 1 false ",
        "market dialogs news fade_to_visible fade_to_visible true market_alert; ",
        "market dialogs probe fade_to_visible visible true market_alert; ",
        "market dialogs probe fade_to_visible shaking true market_alert; ",
        "market dialogs probe fade_to_visible visible true market_alert; ",
        "menu click market_alert_ok 1 false ",
        "market dialogs probe fade_to_visible hidden true market_offer; ",
        "market dialogs probe visible hidden true market_offer; ",
        "menu click market_offer_ok 1 false ",
        "market dialogs probe hidden hidden false  ",
    });
    // Each click beside the dialog shook it; none reached the buttons behind.
    const std::string shaking = "market dialogs probe fade_to_visible shaking true market_alert; ";
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), shaking), 3) << Joined(run.lines);
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), "menu click market_news 1 false "), 1) << Joined(run.lines);
    EXPECT_EQ(Find(run.lines, "menu click market_back 1 false "), -1) << Joined(run.lines);
}

// ---- On OpenGL under Xvfb ----

TEST(ControlsRun, SnapshotsShowTheUserControlsAndAnOpenDialogOverItsBlocker) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    GameFolder game;
    const std::string input = kToUser +
                              "5.60 move 426 268\n"
                              "5.65 down LBUTTON\n"
                              "5.70 move 554 268\n"
                              "5.75 up LBUTTON\n"       // the slider dragged to three quarters
                              "5.80 click 376 314\n"    // the sound box ticked
                              "5.90 move 100 700\n"
                              "8.00 press F12\n"        // 1: the user screen
                              "8.20 click 512 568\n"    // Market
                              "11.60 click 512 568\n"   // News
                              "13.00 press F12\n";      // 2: the alert over its blocker
    const MenuRun run = RunMenus(game, input, 13.2, true, "");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    ASSERT_NE(Find(run.lines, "user sound true 100 "), -1) << run.log;
    ASSERT_NE(run.log.find("Display: OpenGL"), std::string::npos) << run.log;

    const Shot user = ReadShot(game.ProgramDir() + "/shot001.bmp");
    ASSERT_EQ(user.image.width, 1024) << run.log;
    EXPECT_TRUE(Near(user.At(600, 160), 250, 250, 240));    // the name field
    EXPECT_TRUE(Near(user.At(370, 268), 90, 90, 110));      // the slider's track, left of the knob
    EXPECT_TRUE(Near(user.At(554, 268), 240, 200, 60));     // its knob at three quarters
    EXPECT_TRUE(Near(user.At(366, 304), 240, 240, 240));    // the check box
    EXPECT_TRUE(Near(user.At(377, 317), 40, 160, 60));      // its tick
    EXPECT_TRUE(Near(user.At(610, 360), 80, 200, 90));      // the full progress bar
    EXPECT_TRUE(Near(user.At(400, 548), 40, 70, 140));      // the Market button

    const Shot market = ReadShot(game.ProgramDir() + "/shot002.bmp");
    EXPECT_TRUE(Near(market.At(362, 300), 240, 230, 200));  // the dialog's panel
    EXPECT_TRUE(Near(market.At(354, 300), 120, 80, 40));    // its rim
    EXPECT_TRUE(Near(market.At(400, 400), 40, 70, 140));    // its OK button
    // The blocker over the whole market takes the clicks but is clear: the
    // market shows through it.
    EXPECT_TRUE(Near(market.At(100, 700), 60, 100, 60));
}

}  // namespace
