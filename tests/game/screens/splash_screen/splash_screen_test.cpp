// The splash screen: its items from the script table, each item's run, and
// the change to the menus after the last one.
#include "expect_failure.h"
#include "gui_common_controls/video.h"
#include "managers/cursor_manager.h"
#include "screen_fixture.h"
#include "screens/splash_screen/splash_screen.h"
#include "tests/support/video_files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class SplashScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine().images["logo.png"] = {64, 32};
        engine().images["back.png"] = {256, 256};
        engine().images["bar.png"] = {100, 10};
        testing_support::WriteFile(dir_ / "font.fnt", "[HGEFONT]\nBitmap=font.png\nChar=\"A\",0,0,8,8,0,0\n");
        engine().images["font.png"] = {16, 16};
        engine().files["music.ogg"] = "music";
        for (const char* name : {"main", "user", "market"}) {
            testing_support::WriteFile(dir_ / (std::string("assets/data/scripts/screen_") + name + ".lua"),
                                       std::string("g_") + name + "_screen = {}\n");
        }
    }
    std::shared_ptr<SplashScreen> Splash(const std::string& items) {
        testing_support::WriteFile(dir_ / "splash.lua", "g_splash_screens = { " + items + " }\n");
        return std::make_shared<SplashScreen>(&engine(), "splash.lua", "g_splash_screens", "g_main_screen");
    }
    int Calls(const std::string& call) const {
        return static_cast<int>(std::count(engine().calls.begin(), engine().calls.end(), call));
    }
    static std::string Loading(const std::string& extra = "") {
        return "{ kind = 'loading', image_path = 'back.png', font_path = 'font.fnt', progress_image = 'bar.png',"
               " progress_image_rect = {10, 20, 200, 10} " + extra + " }";
    }
};

TEST_F(SplashScreenTest, PictureFadesInHoldsAndFadesOut) {
    SplashItemPicture picture("logo.png", 2.0f, 1.0f, 1.0f);
    EXPECT_EQ(picture.GetColor(), 0xFF000000u);
    std::vector<DWORD> colours;
    bool finished = false;
    int updates = 0;
    while (!finished && updates < 20) {
        finished = picture.Update(0.5f);
        ++updates;
        if (!finished) colours.push_back(picture.GetColor());
    }
    EXPECT_EQ(colours, (std::vector<DWORD>{0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                           0xFFFFFFFF, 0x7FFFFFFF, 0x00FFFFFF}));
    EXPECT_EQ(updates, 9);
    // Drawn stretched over the screen with the entity's colour.
    engine().TakeQuads();
    picture.Render();
    const std::vector<hgeQuad> quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[2].x, 800.0f);
    EXPECT_EQ(quads[0].v[2].y, 600.0f);
    EXPECT_EQ(quads[0].v[0].col, 0x00FFFFFFu);
}

TEST_F(SplashScreenTest, BadTablesRaiseTheirMessages) {
    // A failure in an item's table names the item by its index in the table
    // (elements that are not tables count), its picture and the table.
    const struct {
        const char* items;
        const char* message;
    } cases[] = {
        {"{ kind = 'sound' }",
         "incorrect kind of splash: sound (kind is 'sound'; splash item 1 of table g_splash_screens)"},
        {"{ kind = 'image', back = 'logo.png' }, 'text', { video_path = 'clip.ogv' }",
         "incorrect kind of splash:  (kind is missing; splash item 3 of table g_splash_screens)"},
        {"{ kind = 'image' }",
         "invalid component in splash screen lua table. in 'back' field "
         "(back is missing; splash item 1 of table g_splash_screens)"},
        {"{ kind = 'image', back = 'logo.png', wait = 0 }",
         "Assert error:  0 != waitTime (picture 'logo.png', splash item 1 of table g_splash_screens)"},
        {"{ kind = 'image', back = 'logo.png' }, { kind = 'image', back = 'b.png', fadein = 0 }",
         "Assert error:  0 != fadeinTime (picture 'b.png', splash item 2 of table g_splash_screens)"},
        {"{ kind = 'image', back = 'missing.png' }", "can't load texture: missing.png"},
        {"{ kind = 'loading', image_path = 'missing.png' }", "cat't load texture for loading screen.missing.png"},
        {"{ kind = 'loading', image_path = 'back.png', font_path = 'font.fnt', progress_image = 'none.png' }",
         "cat't load texture for loading screen.none.png"},
        // A time that is not finite, or so long that a step no longer
        // changes it, would hold the splash for ever.
        {"{ kind = 'image', back = 'logo.png', wait = math.huge }",
         "'wait' of a splash picture must be a finite number of seconds, at most 600. "
         "(wait is inf; picture 'logo.png', splash item 1 of table g_splash_screens)"},
        {"{ kind = 'image', back = 'logo.png', fadein = 1e38 }",
         "'fadein' of a splash picture must be a finite number of seconds, at most 600. "
         "(fadein is 1e+38; picture 'logo.png', splash item 1 of table g_splash_screens)"},
        {"{ kind = 'image', back = 'logo.png' }, { kind = 'image', back = 'b.png', fadeout = 600.5 }",
         "'fadeout' of a splash picture must be a finite number of seconds, at most 600. "
         "(fadeout is 600.5; picture 'b.png', splash item 2 of table g_splash_screens)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        ExpectFailure([&] { Splash(c.items); }, c.message, "screens/splash_screen");
        EXPECT_EQ(lua_get_stack(), "");
    }
    // The splash table is a screen table too: its controls must be a table.
    for (const char* controls : {"controls = 'logo'", "controls = 7"}) {
        ExpectFailure([&] { Splash(controls); }, "'controls' is not a table in screen table: g_splash_screens",
                      "screens/common");
        EXPECT_EQ(lua_get_stack(), "");
    }
    // Elements that are not tables are passed over.
    EXPECT_EQ(Splash("'text', 3, { kind = 'image', back = 'logo.png' }")->ItemCount(), 1u);
    // The longest phase, and negative ones of any length, which skip their phase.
    EXPECT_EQ(Splash("{ kind = 'image', back = 'logo.png', wait = 600, fadein = -1e38, fadeout = -1 }")->ItemCount(),
              1u);
}

// What an item's reader passes over is named in the log: an unknown key, a
// value of the wrong kind, an alignment that is none. The splash still runs.
TEST_F(SplashScreenTest, KeysAndValuesThatAreIgnoredAreWarnedAbout) {
    engine().log.clear();
    Splash("{ kind = 'image', back = 'logo.png', wait = 'long', fade_in = 1 }, " +
           Loading(", text_mode = 99") + ", " + Loading(", text_mode = 2 + 8, font_scale = 'big'"));
    std::vector<std::string> warnings;
    for (const std::string& line : engine().log) {
        if (line.rfind("WARNING:", 0) == 0) warnings.push_back(line);
    }
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "WARNING: unknown key 'fade_in' in picture 'logo.png', splash item 1 of table g_splash_screens: "
                  "it is ignored.",
                  "WARNING: 'wait' of picture 'logo.png', splash item 1 of table g_splash_screens is 'long', "
                  "not a number: it is ignored.",
                  "WARNING: 'text_mode' of splash item 2 of table g_splash_screens is 99, not a font alignment "
                  "(0 left, 1 right or 2 centre, plus 4 bottom or 8 middle): 2 is used.",
                  "WARNING: 'font_scale' of splash item 3 of table g_splash_screens is 'big', not a number: "
                  "it is ignored.",
              }));
}

// The steps a real clock gives when the first drawing of an item and the
// making of the later items are slow: none of that time is the item's. The
// picture is black on its first shown frame and then runs its whole fade-in,
// hold and fade-out; the video's sound starts once its first frame is shown.
TEST_F(SplashScreenTest, EachItemRunsWholeFromItsFirstShownFrame) {
    test_videos::VideoDesc desc;
    desc.frames = 5;
    const std::vector<unsigned char> bytes = test_videos::Theora(desc);
    testing_support::WriteFile(dir_ / "clip.ogv", std::string(bytes.begin(), bytes.end()));
    engine().files["sound.ogg"] = "sound";
    const auto splash = Splash("{ kind = 'image', back = 'logo.png', fadein = 0.5, wait = 0.125, fadeout = 0.125 }, "
                               "{ kind = 'video', video_path = 'clip.ogv', audio_path = 'sound.ogg' }");
    std::vector<DWORD> picture;   // its colour on each frame
    const auto frame = [&](float step) {
        splash->Update(step);
        engine().TakeQuads();
        splash->Render();
        const std::vector<hgeQuad> quads = engine().TakeQuads();
        picture.push_back(quads.empty() ? 0 : quads[0].v[0].col);
    };
    frame(1e-6f);   // the first turn: the clock starts with it
    frame(0.4f);    // spans the first frame's drawing
    frame(0.3f);    // spans the turn after the first frame, which makes the video
    for (int i = 0; i < 7; ++i) frame(0.125f);
    EXPECT_EQ(picture, (std::vector<DWORD>{0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x3FFFFFFF, 0x7FFFFFFF, 0xBFFFFFFF,
                                           0xFFFFFFFF, 0xFFFFFFFF, 0x00FFFFFF, 0x00FFFFFF}));
    // The video comes next: its sound is loaded with its first frame and
    // played from the first step after the one that spans that frame's drawing.
    engine().calls.clear();
    frame(0.125f);
    EXPECT_EQ(Calls("Stream_Load sound.ogg"), 1);
    frame(0.3f);
    EXPECT_EQ(Calls("Stream_Play sound.ogg"), 0);
    frame(0.04f);
    EXPECT_EQ(Calls("Stream_Play sound.ogg"), 1);
}

TEST_F(SplashScreenTest, OnlyTheFirstItemIsMadeBeforeTheFirstFrameAndEveryTableIsReadAtOnce) {
    engine().loads.clear();
    const auto splash = Splash("{ kind = 'image', back = 'logo.png', wait = 0.1, fadein = 0.1, fadeout = 0.1 }, " +
                               Loading());
    ASSERT_EQ(splash->ItemCount(), 2u);
    EXPECT_EQ(engine().loads, (std::vector<std::string>{"logo.png"}));
    // The first update runs before the first frame; the others are made on the next.
    splash->Update(0.05f);
    EXPECT_EQ(engine().loads, (std::vector<std::string>{"logo.png"}));
    splash->Update(0.05f);
    EXPECT_EQ(engine().loads, (std::vector<std::string>{"logo.png", "back.png", "font.png", "bar.png"}));
    // A faulty table of a later item still fails as the screen is made.
    ExpectFailure([&] { Splash("{ kind = 'image', back = 'logo.png' }, { kind = 'sound' }"); },
                  "incorrect kind of splash: sound (kind is 'sound'; splash item 2 of table g_splash_screens)",
                  "screens/splash_screen");
    ExpectFailure([&] { Splash("{ kind = 'image', back = 'logo.png' }, { kind = 'image', back = 'x', wait = 0 }"); },
                  "Assert error:  0 != waitTime (picture 'x', splash item 2 of table g_splash_screens)",
                  "screens/splash_screen");
    EXPECT_EQ(lua_get_stack(), "");
}

TEST_F(SplashScreenTest, LoadingFillsTheBarOverTheStaticGroupsWithMusicTriedOnce) {
    const struct {
        const char* music;
        int updates;  // of the item, the last one reporting the end
    } cases[] = {{"", 18}, {"music.ogg", 19}, {"missing.ogg", 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.music);
        ClearRegistry();
        engine().calls.clear();
        const std::string music = *c.music ? std::string(", music = '") + c.music + "'" : "";
        const auto splash = Splash(Loading(music));
        ASSERT_EQ(splash->ItemCount(), 1u);
        AGameWindow::AddScreen(splash);
        AGameWindow::SetScreenById("g_splash_screens");
        std::vector<float> bars;
        while (g_screens.size() == 1 && bars.size() < 40) {
            splash->Update(0.01f);
            engine().TakeQuads();
            splash->Render();
            float width = -1.0f;
            for (const hgeQuad& q : engine().TakeQuads()) {
                if (q.v[0].x == 10.0f && q.v[0].y == 20.0f) width = q.v[2].x - q.v[0].x;
            }
            bars.push_back(width);
        }
        // The item's updates, then the one that erases it and makes the menus.
        ASSERT_EQ(static_cast<int>(bars.size()), c.updates + 1);
        EXPECT_EQ(Calls(std::string("Stream_Load ") + c.music), *c.music ? 1 : 0);
        // Empty while the resource manager is made, one sixteenth more per
        // group, full on the last frames.
        const std::size_t first = static_cast<std::size_t>(c.updates - 18);
        if (first == 1) {
            EXPECT_EQ(bars[0], -1.0f) << "no bar while the music starts";
        }
        EXPECT_FLOAT_EQ(bars[first], 200.0f / 16);
        EXPECT_FLOAT_EQ(bars[first + 7], 200.0f * 8 / 16);
        EXPECT_FLOAT_EQ(bars[first + 14], 200.0f * 15 / 16);
        EXPECT_FLOAT_EQ(bars[first + 15], 200.0f);
        EXPECT_FLOAT_EQ(bars[bars.size() - 2], 200.0f);
        // The item is gone, but its last picture stays under the fade to
        // the first screen.
        EXPECT_FLOAT_EQ(bars.back(), 200.0f) << "the full bar under the fade";
    }
}

TEST_F(SplashScreenTest, VideoPlaysWithItsSoundTriedOnceAndEnds) {
    test_videos::VideoDesc desc;
    desc.frames = 5;
    const std::vector<unsigned char> bytes = test_videos::Theora(desc);
    testing_support::WriteFile(dir_ / "clip.ogv", std::string(bytes.begin(), bytes.end()));
    engine().files["sound.ogg"] = "sound";
    for (const char* sound : {"sound.ogg", "missing.ogg"}) {
        SCOPED_TRACE(sound);
        engine().calls.clear();
        SplashItemVideo item("clip.ogv", sound, false, false);
        // Steps of 0 while the splash screen holds the item's time: the first
        // frame is shown, the sound waits.
        item.Update(0.0f);
        item.Update(0.0f);
        EXPECT_EQ(item.GetVideo().GetFrameCount(), 1);
        EXPECT_EQ(Calls(std::string("Stream_Play ") + sound), 0);
        // The first step that moves time on starts the sound, and the video's
        // clock with it: the next frame comes one frame's time later. Without
        // its sound the video moves on at once.
        const bool withSound = sound == std::string("sound.ogg");
        item.Update(0.5f);
        EXPECT_EQ(item.GetVideo().GetFrameCount(), withSound ? 1 : 2);
        EXPECT_EQ(Calls(std::string("Stream_Play ") + sound), withSound ? 1 : 0);
        item.Update(0.04f);
        EXPECT_EQ(item.GetVideo().GetFrameCount(), withSound ? 2 : 3);
        int updates = 0;
        while (!item.Update(0.04f) && updates < 100) ++updates;
        EXPECT_EQ(item.GetVideo().GetFrameCount(), 5);
        EXPECT_EQ(Calls(std::string("Stream_Load ") + sound), 1);
        EXPECT_EQ(Calls(std::string("Stream_Free ") + sound), sound == std::string("sound.ogg") ? 1 : 0);
    }
    // A video that cannot be played fails the splash, as every other
    // content error does.
    ExpectFailure([] { SplashItemVideo missing("none.ogv", "", false, false); }, "cannot open ogg-file",
                  "gui_common_controls");
    ExpectFailure([&] { Splash("{ kind = 'video', video_path = 'none.ogv', audio_path = 'sound.ogg' }"); },
                  "cannot open ogg-file", "gui_common_controls");
    EXPECT_EQ(lua_get_stack(), "");
}

TEST_F(SplashScreenTest, MenusAreMadeOnceAfterTheLastItemAndTheGameFadesToTheFirst) {
    const auto splash = Splash("{ kind = 'image', back = 'logo.png', wait = 0.1, fadein = 0.1, fadeout = 0.1 }");
    AGameWindow::AddScreen(splash);
    AGameWindow::SetScreenById("g_splash_screens");
    CursorManager cursors;
    CursorManager* const oldCursors = g_cursorManager;
    g_cursorManager = &cursors;
    cursors.Hide(true);
    int updates = 0;
    while (g_screens.size() == 1 && updates < 100) {
        splash->Update(0.1f);
        splash->Render();
        ++updates;
        if (g_screens.size() == 1) {
            EXPECT_TRUE(g_sceneWorks.empty());
        }
    }
    // Three updates before the item's time runs (before its first frame, and
    // those whose steps span that frame's drawing and the turn after it),
    // three phases, the finishing call, then the update that erases it.
    EXPECT_EQ(updates, 8);
    for (int i = 0; i < 5; ++i) splash->Update(0.1f);
    std::vector<std::string> ids;
    for (const auto& screen : g_screens) ids.push_back(screen->GetId());
    EXPECT_EQ(ids, (std::vector<std::string>{"g_splash_screens", "g_user_screen", "g_main_screen", "g_market_screen"}));
    EXPECT_EQ(g_sceneWorks.size(), 6u) << "one fade";
    ASSERT_EQ(g_prevScreens.size(), 1u);
    EXPECT_EQ(g_prevScreens.back()->GetId(), "g_splash_screens");
    EXPECT_EQ(g_nextScreen->GetId(), "g_main_screen");
    EXPECT_FALSE(cursors.IsHidden());
    // Left for good, the splash frees its last picture.
    const std::size_t freed = engine().freed.size();
    splash->FreeResources(0.1f);
    EXPECT_EQ(engine().freed.size(), freed + 1);
    engine().TakeQuads();
    splash->Render();
    EXPECT_TRUE(engine().TakeQuads().empty());
    g_cursorManager = oldCursors;
}

}  // namespace
