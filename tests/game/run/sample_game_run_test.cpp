// The sample game as a player meets it, through the built program with
// scripted input: the profile keeps what the player sets across a restart,
// the market sells the lantern for the coins of the save, the keys answer
// dialogs, and every text of the profile and the market can be read against
// what lies under it.
#include "menu_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace menu_run;

// Button centres and control places of the sample's screens.
const char* const kProfile = "512 278";     // main menu
const char* const kQuit = "512 488";
const char* const kUserToMarket = "372 624";  // profile
const char* const kUserBack = "652 624";
const char* const kNameField = "592 140";
const char* const kPointerBox = "446 332";
const char* const kLantern = "506 400";     // market: the lantern on the stall
const char* const kOfferBuy = "427 424";
const char* const kMarketBack = "652 688";

bool Has(const MenuRun& run, const std::string& line) {
    return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
}

// Drags a slider whose track runs at height y from x0 to x1, at `time`.
std::string Drag(double time, int x0, int x1, int y) {
    char text[256];
    std::snprintf(text, sizeof text, "%.2f move %d %d\n%.2f down LBUTTON\n%.2f move %d %d\n%.2f up LBUTTON\n", time, x0,
                  y, time + 0.05, time + 0.1, x1, y, time + 0.15);
    return text;
}

TEST(SampleGameRun, ProfileKeepsTheNameTheVolumesAndThePointerAcrossARestart) {
    GameFolder game;
    std::string input = std::string("1.00 click ") + kProfile + "\n" +
                        "2.20 click " + kNameField + "\n"
                        "2.30 text Mira\n"
                        "2.40 char 233\n"              // e acute: the name is Windows-1252
                        "2.50 press 7\n";              // a digit, which the profile drops
    input += Drag(3.0, 500, 560, 244);                 // music: half way, 50
    input += Drag(3.5, 480, 496, 288);                 // effects: a quarter, 25
    input += std::string("4.00 click ") + kPointerBox + "\n" + "4.50 close\n";
    const MenuRun first = RunMenus(game, input, 6.0, false, "user ");
    ASSERT_EQ(first.result.exit_code, 0) << first.result.output << first.log;
    EXPECT_TRUE(Has(first, "user settings  75 75 false 0 ")) << Joined(first.lines);   // a new player
    EXPECT_TRUE(Has(first, "user music volume 50 ")) << Joined(first.lines);
    EXPECT_TRUE(Has(first, "user effects volume 25 ")) << Joined(first.lines);
    EXPECT_TRUE(Has(first, "user pointer true ")) << Joined(first.lines);
    EXPECT_EQ(first.log.find("WARNING"), std::string::npos) << first.log;

    // Started again, the game finds them: the volumes at once (they are the
    // settings the game starts with), the rest on the profile.
    const MenuRun second = RunMenus(game, std::string("1.00 click ") + kProfile + "\n", 2.5, false, "user ");
    ASSERT_EQ(second.result.exit_code, 0) << second.result.output << second.log;
    EXPECT_NE(second.log.find("effects 25, music 100, streams 50"), std::string::npos) << second.log;
    EXPECT_TRUE(Has(second, "user settings Mira\xE9 50 25 true 0 ")) << Joined(second.lines);
    EXPECT_NE(ReadFile(game.PlayerDir() + "user_data.tbl").find("[\"name\"] = \"Mira\xE9\""), std::string::npos);
}

TEST(SampleGameRun, MarketSellsTheLanternForTheCoinsOfTheSave) {
    struct Case {
        const char* money;
        const char* keys;          // the answers to the offer, after Escape declined it once
        const char* entered;       // what the market found
        const char* outcome;
        const char* saved;         // the money in the save afterwards
    } cases[] = {
        {"100", "4.00 press ENTER\n", "market entered 100 false ", "market bought lantern 60 ", "[\"money\"] = 60,"},
        {"25", "4.00 press ENTER\n", "market entered 25 false ", "market too poor 25 ", "[\"money\"] = 25,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        GameFolder game;
        WriteFile(game.PlayerDir() + "user_data.tbl", std::string("return { money = ") + c.money + " }\n");
        const std::string input = std::string("1.00 click 512 348\n") +   // Market
                                  "2.20 click " + kLantern + "\n" +
                                  "2.90 press ESCAPE\n" +                 // declines, the dialog closes
                                  "3.50 click " + kLantern + "\n" + c.keys +
                                  "5.00 press ESCAPE\n"                    // closes an alert, if any
                                  "5.80 press ESCAPE\n"                    // back to the main menu
                                  "6.80 click " + kQuit + "\n";
        const MenuRun run = RunMenus(game, input, 8.0, false, "m");
        ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
        const std::string lines = Joined(run.lines);
        EXPECT_TRUE(Has(run, c.entered)) << lines;
        EXPECT_TRUE(Has(run, "market declined lantern ")) << lines;
        EXPECT_TRUE(Has(run, c.outcome)) << lines;
        EXPECT_TRUE(Has(run, "menu quit ")) << lines;
        EXPECT_LT(lines.find("menu screen g_market_screen left"), lines.find("menu screen g_main_screen entered",
                                                                             lines.find("g_market_screen left")))
            << lines;
        const std::string save = ReadFile(game.PlayerDir() + "user_data.tbl");
        EXPECT_NE(save.find(c.saved), std::string::npos) << save;
        EXPECT_EQ(save.find("lantern") != std::string::npos, std::string(c.money) == "100") << save;
    }
}

TEST(SampleGameRun, ScreenChangesAreQuick) {
    // From the click to the next screen's first click taken: under a second.
    GameFolder game;
    const std::string input = std::string("1.00 click ") + kProfile + "\n" + "1.95 click " + kUserToMarket + "\n" +
                              "2.90 click " + kMarketBack + "\n";
    const MenuRun run = RunMenus(game, input, 3.5);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    const std::string lines = Joined(run.lines);
    EXPECT_NE(lines.find("menu click user_to_market 1 false"), std::string::npos) << lines;
    EXPECT_NE(lines.find("menu click market_back 1 false"), std::string::npos) << lines;
}

// ---- On OpenGL under Xvfb ----

// Relative luminance of an sRGB colour, and the contrast ratio of two.
double Luminance(DWORD c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(Red(c)) + 0.7152 * channel(Green(c)) + 0.0722 * channel(Blue(c));
}

struct Contrast {
    double ratio = 1;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;   // where the text's ink lies
};

// The contrast of the text in a box against what lies under it: the
// commonest colour of the box is taken as the ground, the pixel farthest
// from it in luminance as the text's ink; the ink's bounds are the pixels
// at least half as far from the ground.
Contrast MeasureText(const Shot& shot, int x, int y, int w, int h) {
    std::map<DWORD, int> counts;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) ++counts[shot.At(i, j) & 0xFFFFFF];
    }
    const DWORD ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                             return a.second < b.second;
                         })->first;
    const double lg = Luminance(ground);
    double farthest = 0;
    DWORD ink = ground;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            const double d = std::fabs(Luminance(shot.At(i, j)) - lg);
            if (d > farthest) farthest = d, ink = shot.At(i, j);
        }
    }
    Contrast c;
    const double li = Luminance(ink);
    c.ratio = (std::max(li, lg) + 0.05) / (std::min(li, lg) + 0.05);
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            if (std::fabs(Luminance(shot.At(i, j)) - lg) < farthest / 2) continue;
            c.left = std::min(c.left, i), c.right = std::max(c.right, i);
            c.top = std::min(c.top, j), c.bottom = std::max(c.bottom, j);
        }
    }
    return c;
}

TEST(SampleGameRun, SnapshotsShowLegibleTextOnTheProfileTheHintAndTheDialog) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    GameFolder game;
    WriteFile(game.PlayerDir() + "user_data.tbl", "return { money = 100 }\n");
    const std::string input = std::string("0.80 move ") + kProfile + "\n"
                              "1.20 press F12\n"                                  // 1: the main menu, Profile hovered
                              "1.30 click " + kProfile + "\n" +
                              "2.40 click " + kNameField + "\n" +
                              "2.50 text Mira Vell\n"
                              "3.00 move " + kUserBack + "\n" +
                              "4.40 press F12\n"                                  // 2: the name, Back's hint
                              "4.60 click " + kUserToMarket + "\n" +
                              "5.80 click " + kLantern + "\n" +
                              "6.80 press F12\n";                                 // 3: the offer over the market
    const MenuRun run = RunMenus(game, input, 7.0, true, "");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output << run.log;
    ASSERT_NE(run.log.find("Display: OpenGL"), std::string::npos) << run.log;

    const Shot menu = ReadShot(game.ProgramDir() + "/shot001.bmp");
    ASSERT_EQ(menu.image.width, 1024) << run.log;
    // The hovered button's caption (the button is 240 x 56 at 392, 250).
    EXPECT_GE(MeasureText(menu, 400, 256, 224, 44).ratio, 4.5);

    const Shot user = ReadShot(game.ProgramDir() + "/shot002.bmp");
    // The name inside its field (a frame of 320 x 44 at 432, 118, whose
    // rim is 3 pixels wide): readable, padded on the left and centred from
    // top to bottom.
    const Contrast name = MeasureText(user, 438, 126, 308, 28);
    EXPECT_GE(name.ratio, 4.5);
    EXPECT_GE(name.left, 432 + 10);
    EXPECT_NEAR((name.top + name.bottom) / 2.0, 140.0, 4.0) << name.top << ".." << name.bottom;
    // The labels of the board, and the hint over Back (a 220 x 44 panel 52
    // above the button at 532, 596).
    EXPECT_GE(MeasureText(user, 250, 122, 170, 36).ratio, 4.5);                  // "Name"
    const Contrast hint = MeasureText(user, 546, 548, 200, 36);
    EXPECT_GE(hint.ratio, 4.5);
    EXPECT_GT(hint.right - hint.left, 60) << "the hint's text is there";
    // The Market button's hint, whose button the mouse has not rested on,
    // is not: the board's parchment lies there.
    const Contrast away = MeasureText(user, 266, 548, 200, 36);
    EXPECT_LT(away.ratio, 1.2);

    const Shot market = ReadShot(game.ProgramDir() + "/shot003.bmp");
    // The offer's text on the dialog's panel (400 x 220 at 312, 250) and its
    // default button's caption.
    const Contrast offer = MeasureText(market, 340, 274, 344, 100);
    EXPECT_GE(offer.ratio, 4.5);
    EXPECT_GT(offer.right - offer.left, 100) << "the offer's text is there";
    EXPECT_GE(MeasureText(market, 356, 404, 142, 40).ratio, 4.5);
    // The panel is whole: its two halves meet without a seam, so the
    // column at the middle matches its neighbours.
    EXPECT_TRUE(Near(market.At(512, 380), Red(market.At(500, 380)), Green(market.At(500, 380)),
                     Blue(market.At(500, 380))));
}

}  // namespace
