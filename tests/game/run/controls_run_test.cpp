// The controls of the sample game's profile and market screens, driven
// through the built game by scripted input. The screens' scripts log what
// their controls report and what their dialogs do ("user ...", "market
// ...") at the moment it happens.
#include "menu_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace menu_run;

// The way to the profile: it is entered about 0.8 s after the click.
const std::string kToUser = "1.00 click 512 278\n";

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

TEST(ControlsRun, UserScreenTakesANameTheVolumesAndThePointer) {
    GameFolder game;
    const std::string input = kToUser + "2.20 click 592 140\n" +   // the name field takes the focus
                              Capital("2.30", "T") + "2.33 press O\n2.36 press V\n2.39 press A\n2.42 press N\n"
                              "2.50 press BACKSPACE\n" +
                              "2.60 char 233\n"                     // e acute, outside ASCII
                              "2.70 press 7\n"                      // a digit, which the script drops
                              "2.80 click 592 194\n2.90 press X\n"   // the password field
                              "3.00 move 496 244\n"
                              "3.05 down LBUTTON\n"
                              "3.10 move 624 244\n"                 // three quarters of the music track
                              "3.20 up LBUTTON\n"
                              "3.30 move 460 288\n"
                              "3.35 down LBUTTON\n"
                              "3.40 move 200 288\n"                 // off the effects track: not followed
                              "3.45 move 432 288\n"                 // its left end
                              "3.50 up LBUTTON\n"
                              "3.60 click 446 332\n"                // the pointer box
                              "3.90 click 446 332\n";               // and again
    const MenuRun run = RunMenus(game, input, 4.2, false, "user ");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    ExpectInOrder(run, {
        "user settings  75 75 false 0 ",
        "user name user_name T HGEK_T T ",
        "user name user_name To HGEK_O To ",
        "user name user_name Tovan HGEK_N Tovan ",
        "user name user_name Tova  Tova ",
        "user name user_name Tova\xE9  Tova\xE9 ",
        "user name user_name Tova\xE9" "7 HGEK_7 Tova\xE9 ",   // the returned text becomes the field's
        "user secret user_secret 1 ",                               // its length only, never the text
        "user music volume 75 ",
        "user effects volume 0 ",
        "user pointer true ",
        "user pointer false ",
    });
    EXPECT_EQ(run.log.find("WARNING"), std::string::npos) << run.log;
    // The greeting types itself out and then calls its function.
    ExpectInOrder(run, {"user typed user_greeting Welcome, traveller finish_typing "});
    const std::string config = ReadFile(game.PlayerDir() + "config.ini");
    EXPECT_NE(config.find("stream_volume=75"), std::string::npos) << config;
    EXPECT_NE(config.find("effect_volume=0"), std::string::npos) << config;
    EXPECT_NE(config.find("use_system_cursor=false"), std::string::npos) << config;
}

TEST(ControlsRun, MarketNewsBlocksTheScreenUntilItsAlertIsAnswered) {
    GameFolder game;
    const std::string input = std::string("1.00 click 512 348\n") +   // Market
                              "2.20 click 372 688\n"   // News: the alert and the tip
                              "3.00 click 372 688\n"   // News again, behind the blocker: the alert shakes
                              "3.50 click 100 100\n"   // beside the alert: it shakes again
                              "4.00 click 652 688\n"   // Back, behind the blocker
                              "4.50 press ENTER\n"     // answers the alert
                              "5.60 click 506 400\n"   // the lantern: the offer
                              "6.30 press ESCAPE\n";   // declines it
    const MenuRun run = RunMenus(game, input, 7.0, false, "m");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    ExpectInOrder(run, {
        "menu screen g_market_screen entered ",
        "menu click market_news 1 false ",
        "market dialogs news hidden fade_to_visible true market_alert; ",
        "menu key ok market_alert ",
        "market dialogs closed hidden hidden false  ",
        "menu click market_lantern 1 false ",
        "market dialogs offer fade_to_visible hidden true market_offer; ",
        "menu key cancel market_offer ",
        "market declined lantern ",
        "market dialogs closed hidden hidden false  ",
    });
    // The clicks behind the alert reached nothing.
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), "menu click market_news 1 false "), 1)
        << Joined(run.lines);
    EXPECT_EQ(Find(run.lines, "menu click market_back 1 false "), -1) << Joined(run.lines);
}

// ---- On OpenGL under Xvfb ----

TEST(ControlsRun, SnapshotsShowTheUserControlsAndAnOpenDialogOverItsBlocker) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    GameFolder game;
    const std::string input = kToUser +
                              "2.20 move 496 244\n"
                              "2.25 down LBUTTON\n"
                              "2.30 move 560 244\n"
                              "2.35 up LBUTTON\n"       // the music slider dragged to the middle
                              "2.40 click 446 332\n"    // the pointer box ticked
                              "2.50 move 100 700\n"
                              "3.00 press F12\n"        // 1: the profile
                              "3.20 click 372 624\n"    // Market
                              "4.40 click 372 688\n"    // News
                              "5.40 press F12\n";       // 2: the alert over its blocker
    const MenuRun run = RunMenus(game, input, 5.6, true, "");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    ASSERT_NE(Find(run.lines, "user pointer true "), -1) << run.log;
    ASSERT_NE(run.log.find("Display: OpenGL"), std::string::npos) << run.log;

    const Shot user = ReadShot(game.ProgramDir() + "/shot001.bmp");
    ASSERT_EQ(user.image.width, 1024) << run.log;
    EXPECT_TRUE(Near(user.At(600, 134), 252, 246, 230));   // the name field
    EXPECT_TRUE(Near(user.At(440, 238), 58, 35, 16));      // the music track
    EXPECT_TRUE(Near(user.At(560, 244), 222, 176, 74));    // its knob in the middle
    EXPECT_TRUE(Near(user.At(624, 238), 58, 35, 16));      // no knob at 75 any more
    EXPECT_TRUE(Near(user.At(624, 288), 222, 176, 74));    // the effects knob at 75
    EXPECT_TRUE(Near(user.At(446, 322), 252, 246, 230));   // the check box
    EXPECT_TRUE(Near(user.At(447, 337), 40, 110, 40, 20)); // its tick
    EXPECT_TRUE(Near(user.At(260, 624), 91, 57, 28, 6));   // the Market button

    const Shot market = ReadShot(game.ProgramDir() + "/shot002.bmp");
    EXPECT_TRUE(Near(market.At(340, 300), 246, 236, 206));  // the alert's parchment
    EXPECT_TRUE(Near(market.At(314, 360), 92, 58, 30));     // its wooden rim
    EXPECT_TRUE(Near(market.At(450, 410), 104, 66, 33, 12)); // its OK button
    // The blocker over the whole market takes the clicks but is clear: the
    // market shows through it.
    EXPECT_TRUE(Near(market.At(160, 200), 200, 60, 50, 6));  // the awning's first red stripe
}

}  // namespace
